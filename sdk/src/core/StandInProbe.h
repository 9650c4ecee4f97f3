// Live-object counters behind ZembrixStandInProbe.h.
#pragma once

#include <atomic>

namespace zembrix {
namespace standin {

extern std::atomic<long> liveImages;
extern std::atomic<long> liveImageTags;

} // namespace standin
} // namespace zembrix
