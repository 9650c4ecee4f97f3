// The router natives' message buffer, without a JVM.
#include <gtest/gtest.h>

#include <cstring>

#include "router/PUL_JNIUtils.h"

using zembrix_pul_jni::MessageBuffer;

// An SDK call that writes nothing, or no terminator, must still leave a defined text.
TEST(RouterMessageBuffer, StartsEmptyAndIsAlwaysTerminated) {
    MessageBuffer untouched;
    EXPECT_STREQ(untouched.Text(), "");

    MessageBuffer filled;
    std::memset(filled.Data(), 'x', MessageBuffer::kSize);
    EXPECT_EQ(std::strlen(filled.Text()), static_cast<std::size_t>(MessageBuffer::kSize - 1));
}
