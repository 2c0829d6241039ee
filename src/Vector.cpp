/*
 * Adds and subtracts componentwise: + and - build new vectors, += changes its own.
 */
#include "Vector.h"

// Without these zeros both floats would start indeterminate.
Vector::Vector()
    : x(0),
      y(0)
{
}

Vector::Vector(float x, float y)
    : x(x),
      y(y)
{
}

Vector::Vector(const Vector& v)
    : x(v.x),
      y(v.y)
{
}

Vector::~Vector()
{
}

Vector Vector::operator+(Vector v) const
{
    return Vector(x + v.x, y + v.y);
}

Vector Vector::operator-(Vector v) const
{
    return Vector(x - v.x, y - v.y);
}

Vector Vector::operator+=(Vector v)
{
    x += v.x;
    y += v.y;
    return *this;
}
