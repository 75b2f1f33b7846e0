// Shared set-up of the SDK tests: a fresh simulator per test and an open
// session with one body.
#pragma once

#include "sdk/camera_sdk.h"
#include "sdk/sim/sim.h"
#include "common/wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        sim::RecordCalls(true);
    }
    void TearDown() override
    {
        // Every test gives back every reference it was handed.
        if (camera_) {
            EdsSetPropertyEventHandler(camera_, kEdsPropertyEvent_All, nullptr, nullptr);
            EdsSetObjectEventHandler(camera_, kEdsObjectEvent_All, nullptr, nullptr);
            EdsSetCameraStateEventHandler(camera_, kEdsStateEvent_All, nullptr, nullptr);
            EdsCloseSession(camera_);
            EdsRelease(camera_);
            camera_ = nullptr;
        }
        EdsTerminateSDK();
        EXPECT_EQ(0, sim::LiveReferences());
        sim::Reset();
    }

    // Attaches `model`, initialises the SDK and opens a session on it.
    EdsCameraRef Open(const std::string& model = "Canon EOS 5D Mark III")
    {
        id_ = sim::AttachCamera(model);
        EXPECT_EQ(EDS_ERR_OK, EdsInitializeSDK());
        EdsCameraListRef list = nullptr;
        EXPECT_EQ(EDS_ERR_OK, EdsGetCameraList(&list));
        EdsUInt32 count = 0;
        EXPECT_EQ(EDS_ERR_OK, EdsGetChildCount(list, &count));
        EXPECT_EQ(EDS_ERR_OK, EdsGetChildAtIndex(list, static_cast<EdsInt32>(count) - 1, &camera_));
        EdsRelease(list);
        EXPECT_EQ(EDS_ERR_OK, EdsOpenSession(camera_));
        return camera_;
    }

    uint32_t GetU32(EdsPropertyID id, EdsError* result = nullptr)
    {
        uint32_t v = 0;
        EdsError e = EdsGetPropertyData(camera_, id, 0, 4, &v);
        if (result)
            *result = e;
        return v;
    }

    EdsError SetU32(EdsPropertyID id, uint32_t v, EdsInt32 param = 0)
    {
        return EdsSetPropertyData(camera_, id, param, 4, &v);
    }

    EdsCameraRef camera_ = nullptr;
    sim::CameraId id_ = 0;
};

// Collects object events (names of the items, the threads they arrived on)
// and releases each item as a handler must.
struct ObjectSink {
    std::mutex mu;
    std::condition_variable cv;
    struct Item {
        EdsObjectEvent event;
        std::string name;
        EdsUInt32 size;
        std::thread::id thread;
    };
    std::vector<Item> items;
    // When set, the handler keeps the reference here instead of releasing it.
    bool keep = false;
    std::vector<EdsBaseRef> kept;

    static EdsError Handler(EdsObjectEvent event, EdsBaseRef ref, EdsVoid* context)
    {
        auto* self = static_cast<ObjectSink*>(context);
        EdsDirectoryItemInfo info;
        std::memset(&info, 0, sizeof info);
        EdsGetDirectoryItemInfo(ref, &info);
        std::lock_guard<std::mutex> lk(self->mu);
        self->items.push_back({event, info.szFileName, info.size, std::this_thread::get_id()});
        if (self->keep)
            self->kept.push_back(ref);
        else
            EdsRelease(ref);
        self->cv.notify_all();
        return EDS_ERR_OK;
    }

    bool WaitFor(size_t n)
    {
        std::unique_lock<std::mutex> lk(mu);
        return cv.wait_for(lk, kStateWaitBound, [&] { return items.size() >= n; });
    }

    void ReleaseKept()
    {
        std::lock_guard<std::mutex> lk(mu);
        for (EdsBaseRef r : kept)
            EdsRelease(r);
        kept.clear();
    }
};
