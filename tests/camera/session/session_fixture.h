// A camera session against the simulator, in deterministic event mode.
#pragma once

#include "../fake_host.h"
#include "camera/camera.h"
#include "sdk/sim/sim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override { FreshSimulator(); }

    // The simulator as a test starts with: no camera, calls logged, events
    // delivered only when the test drains them, shots handed over at once.
    // A table's row calls it to start from the same point.
    static void FreshSimulator(bool bulbAtOnce = false)
    {
        sim::Reset();
        sim::RecordCalls(true);
        sim::SetDeterministic(true);
        EdsInitializeSDK();
        ShotsAtOnce(bulbAtOnce);
    }

    // Shots (and, with `bulb`, bulb ticks) are handed over without a delay,
    // so that no simulator task is still waiting for its time when a test
    // resets the simulator.
    static void ShotsAtOnce(bool bulb = false)
    {
        sim::Knobs knobs = sim::GetKnobs();
        knobs.shotDelay = std::chrono::milliseconds(0);
        if (bulb)
            knobs.bulbTick = std::chrono::milliseconds(0);
        sim::SetKnobs(knobs);
    }

    void TearDown() override
    {
        camera.reset();
        EdsTerminateSDK();
        sim::Reset();
    }

    // A camera object for this fixture's host, not yet connected.
    CCamera& MakeCamera()
    {
        camera.reset(new CCamera(&host));
        camera->SetSleepFunction([this](unsigned ms) { sleeps.push_back(ms); });
        return *camera;
    }

    // Attaches one body, connects to it, delivers what the connection caused
    // and starts the call log afresh.
    CCamera& ConnectTo(const std::string& productName)
    {
        body = sim::AttachCamera(productName);
        MakeCamera().Connect();
        sim::DrainEvents();
        recorder.Take();
        sim::ClearCallLog();
        sleeps.clear();
        return *camera;
    }

    // Arguments of every logged call of this name, in order, without the
    // leading reference.
    static std::vector<std::vector<int64_t>> Calls(const std::string& name)
    {
        std::vector<std::vector<int64_t>> calls;
        for (const sim::CallRecord& record : sim::CallLog()) {
            if (record.call == name && !record.args.empty())
                calls.emplace_back(record.args.begin() + 1, record.args.end());
        }
        return calls;
    }

    // (command, parameter) of every EdsSendCommand, in order.
    static std::vector<std::pair<int64_t, int64_t>> Commands()
    {
        std::vector<std::pair<int64_t, int64_t>> commands;
        for (const std::vector<int64_t>& args : Calls("EdsSendCommand"))
            commands.emplace_back(args.at(0), args.at(1));
        return commands;
    }

    // Property ids written with EdsSetPropertyData, in order.
    static std::vector<int64_t> Writes()
    {
        std::vector<int64_t> ids;
        for (const std::vector<int64_t>& args : Calls("EdsSetPropertyData"))
            ids.push_back(args.at(0));
        return ids;
    }

    EventRecorder recorder;
    FakeHost host{&recorder};
    std::unique_ptr<CCamera> camera;
    sim::CameraId body = 0;
    std::vector<unsigned> sleeps;
};
