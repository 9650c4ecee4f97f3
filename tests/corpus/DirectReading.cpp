/*
 * Builds zxing-cpp decode hints from a corpus image and reads its barcodes from a one-byte-a-pixel
 * view. The read can also run in a forked child, which writes one "FORMAT\ttext\n" line per result
 * into a pipe. The parent collects that text, waits for the child, and parses it into Expected
 * pairs only when the child exited with status 0.
 */
#include "DirectReading.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "DecoderNames.h"

namespace zembrix_corpus {

ZXing::DecodeHints DirectHints(const CorpusImage& image) {
    ZXing::DecodeHints hints;
    hints.setEanAddOnSymbol(image.readAddOns ? ZXing::EanAddOnSymbol::Read : ZXing::EanAddOnSymbol::Ignore);
    return hints;
}

ZXing::Results ReadDirectly(const CorpusImage& image, const ZXing::DecodeHints& hints) {
    // Without explicit strides the view takes rows as exactly width bytes apart, so pixels must
    // hold width × height bytes with no row padding.
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
    return ZXing::ReadBarcodes(view, hints);
}

std::vector<Expected> ReadDirectlyApart(const CorpusImage& image, const ZXing::DecodeHints& hints, bool& ended) {
    int pipeEnds[2];
    // Starts true, so a failed pipe or fork returns an empty list that reads as a failed child.
    ended = true;
    if (pipe(pipeEnds) != 0) return {};
    // Flushes every stdio stream before forking, so output buffered so far is not written twice,
    // once by each process.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // The failed assertion's message would land among the caller's output.
        std::freopen("/dev/null", "w", stderr);
        std::string lines;
        for (const ZXing::Result& result : ReadDirectly(image, hints)) {
            lines += NameOf(result.format()) + '\t' + result.text() + '\n';
        }
        const char* at = lines.data();
        std::size_t left = lines.size();
        while (left > 0) {
            const ssize_t written = write(pipeEnds[1], at, left);
            // A failed write ends the child with status 2, which the parent counts as an abnormal
            // end and discards the partial text.
            if (written <= 0) _exit(2);
            at += written;
            left -= static_cast<std::size_t>(written);
        }
        // _exit rather than exit, so the child runs none of the exit handlers or static
        // destructors it copied from the parent.
        _exit(0);
    }
    // The parent's copy of the write end must be closed, or read below would never see end of
    // file.
    close(pipeEnds[1]);
    std::string lines;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) lines.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return {};
    // True when the child was killed by a signal, for example by abort, or exited with a nonzero
    // status.
    ended = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    std::vector<Expected> found;
    if (ended) return found;
    // For "EAN_13\t5901234123457\n" the tab is at index 6 and the newline at 20, giving {"EAN_13",
    // "5901234123457"}; from then moves to 21.
    for (std::size_t from = 0; from < lines.size();) {
        const std::size_t tab = lines.find('\t', from);
        const std::size_t end = lines.find('\n', tab);
        found.push_back({lines.substr(from, tab - from), lines.substr(tab + 1, end - tab - 1)});
        from = end + 1;
    }
    return found;
}

} // namespace zembrix_corpus
