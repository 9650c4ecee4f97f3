// Damage done to the entropy-coded data of a whole JPEG, for tests that tell a damaged file from
// one cut short. Plain bytes only, so that any test may include it.
#pragma once

#include <cstddef>
#include <vector>

namespace zembrix_damaged_jpegs {

// Where the entropy-coded data of the first scan begins, just past its SOS segment: the segments
// before it walked by their lengths. 0 when there is none.
inline std::size_t ScanDataStart(const std::vector<unsigned char>& jpeg) {
    for (std::size_t at = 2; at + 4 <= jpeg.size() && jpeg[at] == 0xFF;) {
        const std::size_t length = static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (jpeg[at + 1] == 0xDA) return at + 2 + length;
        at += 2 + length;
    }
    return 0;
}

// The byte at `share` (0 to 1) of the way from the first scan's data to the end marker, moved on
// past a byte 0xFF so that it splits no marker and no stuffed byte.
inline std::size_t DataAt(const std::vector<unsigned char>& jpeg, double share) {
    const std::size_t start = ScanDataStart(jpeg);
    std::size_t at = start + static_cast<std::size_t>(share * static_cast<double>(jpeg.size() - 2 - start));
    while (jpeg[at - 1] == 0xFF) ++at;
    return at;
}

// The file with the marker 0xFF `marker` put into its data at `share` of the way: still whole, its
// end marker where it was.
inline std::vector<unsigned char> WithMarkerInData(std::vector<unsigned char> jpeg, double share, unsigned char marker) {
    const std::size_t at = DataAt(jpeg, share);
    const unsigned char inserted[] = {0xFF, marker};
    jpeg.insert(jpeg.begin() + static_cast<long>(at), inserted, inserted + 2);
    return jpeg;
}

} // namespace zembrix_damaged_jpegs
