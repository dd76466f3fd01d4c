/*
 * Encodes mono samples through libvorbis and libogg into a file. Samples go in chunks to the
 * analysis, which yields packets; packets are gathered into pages, and pages are written out. A
 * failed write does not break the loop: it is remembered in one flag that decides the result after
 * everything has been released.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace assetgen {

bool OggWriter::write(const std::string& path, const std::vector<float>& samples, int rate, float quality,
                      std::uint32_t serial)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Only vi and the file exist at this point, so only they are released on failure.
    if (vorbis_encode_init_vbr(&vi, 1, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(file);
        std::fprintf(stderr, "assetgen: the Vorbis encoder refused %d Hz\n", rate);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "assetgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The mask clears the top bit, so the serial stays non-negative as an int.
    ogg_stream_init(&os, int(serial & 0x7FFFFFFF));

    bool ok = true;
    // Once a write has failed, ok stays false and the short-circuit skips all later writes.
    auto writePage = [&](const ogg_page& page) {
        ok = ok && std::fwrite(page.header, 1, std::size_t(page.header_len), file) == std::size_t(page.header_len);
        ok = ok && std::fwrite(page.body, 1, std::size_t(page.body_len), file) == std::size_t(page.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // Flushing forces the headers out at once, because Vorbis audio must begin on a fresh page.
    while (ogg_stream_flush(&os, &page) != 0)
        writePage(page);

    const std::size_t chunk = 4096;
    std::size_t at = 0;
    bool eos = false;
    while (!eos) {
        const std::size_t n = std::min(chunk, samples.size() - at);
        // Writing zero samples tells the encoder that the input has ended. Empty input gets here
        // on the first pass.
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            for (std::size_t i = 0; i < n; ++i)
                buffer[0][i] = samples[at + i];
            vorbis_analysis_wrote(&vd, int(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    writePage(page);
                    if (ogg_page_eos(&page))
                        eos = true;
                }
            }
        }
        if (n == 0 && !eos) {
            // The encoder had nothing left to give; make sure the last page is out.
            while (ogg_stream_flush(&os, &page) != 0)
                writePage(page);
            eos = true;
        }
    }
    // vi is cleared last because the block and the analysis state were built on it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // fclose stands first so that it runs even after a failure; it can also report errors in
    // buffered data.
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return ok;
}

} // namespace assetgen
