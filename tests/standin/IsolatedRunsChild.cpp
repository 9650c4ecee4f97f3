// The child's side of the isolated runs (IsolatedRuns.h): a test that runs only in a program started
// by RunIsolated, and skips itself anywhere else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "IsolatedRuns.h"
#include "TempDir.h"

namespace {

// The child's side: runs the one case it was started for, when it was.
TEST(IsolatedRuns, Child) {
    const char* asked = std::getenv(kIsolatedRunVariable);
    if (asked == nullptr) GTEST_SKIP() << "started by RunIsolated only";
    std::vector<std::string> fields;
    std::istringstream parts(asked);
    for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
    ASSERT_EQ(fields.size(), 5u);
    const std::vector<IsolatedRun> runs = IsolatedTables().at(fields[0])();
    const TempDir dir(fields[4]);
    RunInChild(runs.at(std::stoul(fields[1])), dir, fields[2], fields[3]);
}

} // namespace
