// Every compilation in the tests runs with the window runs checked: after
// each run, every window rule is tried at every line once more, and one that
// still fires stops the test with the rule and the lines it found
// (TARVEL_CHECK, see compiler/optimizer/switches.h).  TARVEL_CHECK=0 in the
// environment leaves the check off.
#include <cstdlib>

namespace {

const bool CheckModeSet = [] { return ::setenv("TARVEL_CHECK", "1", 0) == 0; }();

} // namespace
