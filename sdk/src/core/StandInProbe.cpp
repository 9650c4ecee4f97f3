#include "StandInProbe.h"

#include "ZembrixStandInProbe.h"

namespace zembrix {
namespace standin {

std::atomic<long> liveImages{0};
std::atomic<long> liveImageTags{0};

long LiveImageCount() { return liveImages.load(); }
long LiveImageTagCount() { return liveImageTags.load(); }

} // namespace standin
} // namespace zembrix
