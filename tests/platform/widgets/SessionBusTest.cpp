// The session-bus decision Application.Initialize takes: only where no bus can be reached at all
// may it mark the bus absent, as that also cuts the program off from screen readers.
#include "platform/widgets/SessionBus.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// One environment and set of files as the decision sees them. Both are passed in as values, so no
// case depends on the machine that runs the tests.
struct BusCase {
  const char* name;
  const char* address;                // DBUS_SESSION_BUS_ADDRESS, nullptr for unset
  const char* runtimeDir;             // XDG_RUNTIME_DIR
  const char* path;                   // PATH
  std::map<std::string, bool> files;  // what exists, and whether it may be run
  bool noBus;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of the bytes of
// the struct.
void PrintTo(const BusCase& c, std::ostream* out) { *out << c.name; }

class SessionBusDecision : public testing::TestWithParam<BusCase> {};

TEST_P(SessionBusDecision, MarksTheBusAbsentOnlyWhenNoneCanBeReached) {
  const BusCase& c = GetParam();
  std::vector<std::string> probed;
  // Answers from the case's map instead of the disk. A path not in the map does not exist; one
  // mapped to false exists but fails when `executable` is asked for, so a dbus-launch marked
  // kDataOnly is there for a plain check and absent for a run check. Each path asked for is kept,
  // to be printed if the expectation fails.
  const FileProbe exists = [&](const std::string& file, bool executable) {
    probed.push_back(file);
    const auto found = c.files.find(file);
    return found != c.files.end() && (!executable || found->second);
  };
  EXPECT_EQ(NoSessionBusPossible(c.address, c.runtimeDir, c.path, exists), c.noBus)
      << testing::PrintToString(probed);
}

// A socket need only exist, so its cases use kDataOnly; the helper counts only with kRuns.
constexpr bool kRuns = true, kDataOnly = false;
// The case that uses this lists no files, so a named address must settle the answer by itself,
// whether or not its socket exists.
const char* const kBusAddress = "unix:path=/run/user/1000/bus";
const char* const kRuntime = "/run/user/1000";

// Any one of three things makes a bus possible: an address, a "bus" entry in the runtime folder,
// or a dbus-launch that may be run, in /usr/bin or a folder on PATH. The cases with empty values
// plant a file where plain joining would land: an empty runtime folder plus "/bus" is "/bus", and
// the empty entries of "::/opt/bin:" would give "/dbus-launch". Both must still report no bus.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SessionBusDecision,
    testing::Values(
        BusCase{"NothingAnywhere", nullptr, nullptr, nullptr, {}, true},
        BusCase{"NothingWithAllSet", "", kRuntime, "/usr/local/bin:/bin", {}, true},
        BusCase{"AnAddressIsNamed", kBusAddress, nullptr, nullptr, {}, false},
        BusCase{"AnEmptyAddressIsUnset", "", nullptr, nullptr, {}, true},
        BusCase{"ASocketInTheRuntimeFolder",
                nullptr,
                kRuntime,
                nullptr,
                {{"/run/user/1000/bus", kDataOnly}},
                false},
        BusCase{"ARuntimeFolderWithoutSocket",
                nullptr,
                kRuntime,
                nullptr,
                {{"/run/user/1000/other", kDataOnly}, {"/run/user/1001/bus", kDataOnly}},
                true},
        BusCase{"AnEmptyRuntimeFolderIsUnset", nullptr, "", nullptr, {{"/bus", kDataOnly}}, true},
        BusCase{"TheHelperInUsrBinWithoutPath",
                nullptr,
                nullptr,
                nullptr,
                {{"/usr/bin/dbus-launch", kRuns}},
                false},
        BusCase{"TheHelperInUsrBinWithAnotherPath",
                nullptr,
                nullptr,
                "/opt/bin",
                {{"/usr/bin/dbus-launch", kRuns}},
                false},
        BusCase{"TheHelperOnPath",
                nullptr,
                nullptr,
                "/opt/x/bin:/usr/local/bin:/bin",
                {{"/usr/local/bin/dbus-launch", kRuns}},
                false},
        BusCase{"TheHelperLastOnPath",
                nullptr,
                nullptr,
                "/bin:/home/u/bin",
                {{"/home/u/bin/dbus-launch", kRuns}},
                false},
        BusCase{"AHelperThatCannotRun",
                nullptr,
                nullptr,
                "/usr/local/bin",
                {{"/usr/local/bin/dbus-launch", kDataOnly}, {"/usr/bin/dbus-launch", kDataOnly}},
                true},
        BusCase{"AHelperOffThePath",
                nullptr,
                nullptr,
                "/usr/local/bin",
                {{"/opt/dbus/bin/dbus-launch", kRuns}},
                true},
        BusCase{"EmptyPathEntriesNameNoFolder",
                nullptr,
                nullptr,
                "::/opt/bin:",
                {{"/dbus-launch", kRuns}},
                true},
        BusCase{"TheSocketAloneIsEnoughWithoutHelper",
                "",
                kRuntime,
                "/bin",
                {{"/run/user/1000/bus", kDataOnly}},
                false}),
    [](const testing::TestParamInfo<BusCase>& info) { return std::string(info.param.name); });

}  // namespace
