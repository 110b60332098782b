#pragma once
// The fixture of the WITH statement's tests and of its pass's tests: one
// suite in two files, so the class is shared, not one in each file.

#include <gtest/gtest.h>

#include "blocks_harness.h"

class WithParts : public ::testing::Test {
protected:
    SourceSession session{"WITH DATE DO"};
};
