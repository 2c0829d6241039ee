/*
 * Turns float samples into two kinds of file: mono sounds are rounded to 16 bits and handed to
 * Allegro in one piece, while stereo music is fed in chunks through libvorbis and libogg.
 * VorbisWriter holds the encoder's linked state: its constructor writes the headers, write takes
 * the samples, and finish has to come last to mark the end of the stream. Write errors during
 * encoding surface only when saveOgg asks the file at the end.
 */
#include "SoundFile.h"

#include <allegro5/allegro_audio.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
std::int16_t toPcm(float sample)
{
    // Clamping comes first because a value beyond the 16-bit range would not survive the cast; -1
    // and 1 become -32767 and 32767.
    const float clamped = std::max(-1.0f, std::min(1.0f, sample));
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

// A fixed stream serial number: the same music always gives the same file.
constexpr int OGG_SERIAL = 0x1ce5;
constexpr int FRAMES_PER_CHUNK = 4096;

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reports nothing itself: a failed write sets the file's error flag, which saveOgg tests after
// finish.
void writePage(std::FILE* file, const ogg_page& page)
{
    std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file);
    std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file);
}

class VorbisWriter
{
public:
    VorbisWriter(std::FILE* file, double quality, const std::string& title) : file(file)
    {
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, 2, Synth::SAMPLE_RATE, static_cast<float>(quality)) != 0)
        {
            // The destructor does not run when the constructor throws, so info is released here.
            vorbis_info_clear(&info);
            throw std::runtime_error("libvorbis refused the encoder settings");
        }
        vorbis_comment_init(&comment);
        vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
        vorbis_analysis_init(&state, &info);
        vorbis_block_init(&state, &block);
        ogg_stream_init(&stream, OGG_SERIAL);
        writeHeaders();
    }

    ~VorbisWriter()
    {
        // Released in the reverse order of set-up, since block refers to state and state to info.
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&state);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }

    VorbisWriter(const VorbisWriter&) = delete;
    VorbisWriter& operator=(const VorbisWriter&) = delete;

    // `frames` must be above 0: libvorbis takes a count of 0 as the end of the stream, which is
    // how finish uses it.
    void write(const float* interleaved, int frames)
    {
        float** buffer = vorbis_analysis_buffer(&state, frames);
        for (int i = 0; i < frames; ++i)
        {
            buffer[0][i] = interleaved[2 * i];
            buffer[1][i] = interleaved[2 * i + 1];
        }
        vorbis_analysis_wrote(&state, frames);
        drain();
    }

    void finish()
    {
        vorbis_analysis_wrote(&state, 0);
        drain();
    }

private:
    std::FILE* file;
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state state;
    vorbis_block block;
    ogg_stream_state stream;

    void writeHeaders()
    {
        ogg_packet identification;
        ogg_packet comments;
        ogg_packet codebooks;
        vorbis_analysis_headerout(&state, &comment, &identification, &comments, &codebooks);
        ogg_stream_packetin(&stream, &identification);
        ogg_stream_packetin(&stream, &comments);
        ogg_stream_packetin(&stream, &codebooks);
        ogg_page page;
        // Flushing closes the header pages, because Vorbis requires the audio to start on a fresh
        // page.
        while (ogg_stream_flush(&stream, &page) != 0)
        {
            writePage(file, page);
        }
    }

    void drain()
    {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&state, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&state, &packet) != 0)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    writePage(file, page);
                }
            }
        }
        // pageout hands over a page only once enough data has gathered; the flush writes the rest,
        // so nothing is left waiting when drain returns and finish needs no further step.
        while (ogg_stream_flush(&stream, &page) != 0)
        {
            writePage(file, page);
        }
    }
};
}

void saveWav(const Synth::Signal& mono, const std::string& path)
{
    std::vector<std::int16_t> pcm(mono.size());
    std::transform(mono.begin(), mono.end(), pcm.begin(), toPcm);
    // The final false leaves the buffer with the vector, so pcm has to outlive the sample.
    ALLEGRO_SAMPLE* sample = al_create_sample(pcm.data(), static_cast<unsigned int>(pcm.size()), Synth::SAMPLE_RATE,
                                              ALLEGRO_AUDIO_DEPTH_INT16, ALLEGRO_CHANNEL_CONF_1, false);
    if (!sample)
    {
        throw std::runtime_error("cannot make a sample for " + path);
    }
    const bool saved = al_save_sample(path.c_str(), sample);
    al_destroy_sample(sample);
    if (!saved)
    {
        throw std::runtime_error("cannot write " + path);
    }
}

void saveOgg(const Synth::Signal& stereo, double quality, const std::string& title, const std::string& path)
{
    File file(std::fopen(path.c_str(), "wb"));
    if (!file)
    {
        throw std::runtime_error("cannot write " + path);
    }
    VorbisWriter writer(file.get(), quality, title);
    const int frames = static_cast<int>(stereo.size() / 2);
    for (int first = 0; first < frames; first += FRAMES_PER_CHUNK)
    {
        // 10000 frames go out as 4096, 4096 and 1808; the offset is doubled because each frame is
        // two floats.
        writer.write(stereo.data() + 2 * first, std::min(FRAMES_PER_CHUNK, frames - first));
    }
    writer.finish();
    if (std::ferror(file.get()))
    {
        throw std::runtime_error("cannot write " + path);
    }
}
