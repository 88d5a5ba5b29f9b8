// A synthetic game installation in a temporary folder, with an editor
// pointed at it through in-memory settings and scripted dialogs.
#pragma once

#include "app/settings_store.h"
#include "game/editor.h"
#include "io/file_io.h"
#include "support/fake_dialogs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pitwright::test {

class DemoGame : public ::testing::Test {
protected:
    void makeGame(int build = 102);
    fs::path exe() const { return dir / "GP4.exe"; }
    fs::path state() const { return dir / "f1gstate.sav"; }

    TempDir tmp;
    fs::path dir = tmp / "game";
    MemorySettingsStore settings;
    FakeDialogs dialogs;
    Editor editor{settings, dialogs};
};

// Every file under dir (path relative to dir) with its bytes, to show that
// a refused run changed nothing and created nothing.
std::map<std::string, Bytes> snapshotFiles(const fs::path& dir);

// Byte ranges [begin, end) where two files differ; sizes must be equal.
std::vector<std::pair<std::size_t, std::size_t>> differingRanges(const Bytes& a, const Bytes& b);

} // namespace pitwright::test
