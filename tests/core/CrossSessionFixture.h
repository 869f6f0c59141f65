#pragma once
// A fresh run: a runtime (which holds what the run wrote) whose current store is an empty
// key-value store on a temp folder, and the log captured.
#include "core/CrossSession.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ScopedTempDirectory.h"

#include <gtest/gtest.h>

#include <memory>

namespace CoreTests {

class CrossSessionFixture : public ::testing::Test {
protected:
    CrossSessionFixture() { StartRun(); }
    ~CrossSessionFixture() override {
        runtime.reset();
        Engine::KeyValueStore::SetCurrent(nullptr);
    }

    /// Saves the store and starts the next run (a new runtime) on a store loaded from the same file.
    Engine::KeyValueStore& Restart() {
        EXPECT_TRUE(store.Save());
        store = Engine::KeyValueStore(store.FilePath());
        EXPECT_TRUE(store.Load());
        StartRun();
        return store;
    }

    std::string Stored(const std::string& key) const { return store.GetString(key, "<missing>"); }

    EngineTests::ScopedTempDirectory folder;
    Engine::KeyValueStore store{folder / "settings.json"};
    Engine::ScopedLogCapture log;
    std::unique_ptr<Engine::Runtime> runtime;

private:
    void StartRun() {
        runtime.reset();
        runtime = std::make_unique<Engine::Runtime>();
        Engine::KeyValueStore::SetCurrent(&store);
    }
};

}  // namespace CoreTests
