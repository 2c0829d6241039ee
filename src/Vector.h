#pragma once

// A pair of single-precision floats: a position in pixels or a velocity in pixels per tick.
class Vector
{
public:
    float x;
    float y;

    Vector();
    Vector(float x, float y);
    Vector(const Vector& v);
    ~Vector();

    Vector& operator=(const Vector& v) = default;
    Vector operator+(Vector v) const;
    Vector operator-(Vector v) const;
    // Returns a copy, not a reference: changing the result leaves this vector alone.
    Vector operator+=(Vector v);
};
