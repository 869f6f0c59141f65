#pragma once
// A fresh run: an empty key-value store on a temp folder as the current store, the core values
// forgotten, and the log captured.
#include "core/CrossSession.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ScopedTempDirectory.h"

#include <gtest/gtest.h>

namespace CoreTests {

class CrossSessionFixture : public ::testing::Test {
protected:
    CrossSessionFixture() {
        Classes::Core::CrossSession::ResetForNewRun();
        Engine::KeyValueStore::SetCurrent(&store);
    }
    ~CrossSessionFixture() override {
        Engine::KeyValueStore::SetCurrent(nullptr);
        Classes::Core::CrossSession::ResetForNewRun();
    }

    /// Saves the store and starts the next run on a store loaded from the same file.
    Engine::KeyValueStore& Restart() {
        EXPECT_TRUE(store.Save());
        store = Engine::KeyValueStore(store.FilePath());
        EXPECT_TRUE(store.Load());
        Classes::Core::CrossSession::ResetForNewRun();
        return store;
    }

    std::string Stored(const std::string& key) const { return store.GetString(key, "<missing>"); }

    EngineTests::ScopedTempDirectory folder;
    Engine::KeyValueStore store{folder / "settings.json"};
    Engine::ScopedLogCapture log;
};

}  // namespace CoreTests
