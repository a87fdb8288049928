// The main of the test programs without widgets: the tests run in a home and a temporary
// folder of the run's own (tst::SetUpTestProgram).

#include "TST/tst_TestProgram.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    tst::SetUpTestProgram();
    return RUN_ALL_TESTS();
}
