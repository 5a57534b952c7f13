#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The AMX Mod X compilers our users have (1.10, 1.9 and 1.8.2), as the
// environment names them: VIPMENU_AMXX_DIR is the folder holding compile.sh,
// AMXX_BUILD the folder they were built into ($AMXX_BUILD/<version>/amxxpc;
// the VM runner is $AMXX_BUILD/vm/amxrun).
struct AmxxToolchain {
    QString compileScript;
    QString buildDir;
};

// The toolchain, or nullopt with `whyNot` saying what is missing, so a test
// can say why it is skipped.
std::optional<AmxxToolchain> findAmxxToolchain(QString* whyNot);

// For a test that needs the toolchain: the toolchain, or nullopt after
// marking the running test skipped with the reason, and the test returns.
// With VIPMENU_REQUIRE_AMXX=1 in the environment a missing toolchain is a
// failure instead: CI sets it, where a skipped check would pass unseen.
std::optional<AmxxToolchain> amxxToolchainForTest();

struct AmxxCompileResult {
    // Every version compiled with no error and no warning.
    bool passed = false;
    // The compilers' own messages and compile.sh's verdict for each version.
    QString messages;
};

// Compiles each .sma with all three versions, warnings counting as failures
// (AMXX_WERROR=1). compile.sh runs the versions in parallel; up to
// `concurrentFiles` files are compiled at once. Results are in the order of
// `smaPaths`.
std::vector<AmxxCompileResult> compileWithAllVersions(const AmxxToolchain& toolchain, const QStringList& smaPaths,
                                                      int concurrentFiles);
