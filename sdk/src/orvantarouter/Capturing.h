// Continuous capturing of the stand-in router: the fetching thread, the worker threads and the
// objects registered with the router.
#pragma once

#include <memory>

#include "RouterSettings.h"
#include "ZembrixOrvantaRouter.h"

namespace zembrix {
namespace pul {

class COrvantaRouter::Capturing {
public:
    explicit Capturing(COrvantaRouter* owner);
    // Stops capturing, dropping what is not captured yet, and waits for the router's threads;
    // called on one of them, it leaves that thread to end by itself.
    ~Capturing();
    Capturing(const Capturing&) = delete;
    Capturing& operator=(const Capturing&) = delete;

    int SetInput(basic_structures::CImageSourceAdapter* adapter);
    basic_structures::CImageSourceAdapter* GetInput();
    int Add(CCapturedResultReceiver* receiver);
    int Remove(CCapturedResultReceiver* receiver);
    int Add(CCapturedResultFilter* filter);
    int Remove(CCapturedResultFilter* filter);
    int Add(CCaptureStateListener* listener);
    int Remove(CCaptureStateListener* listener);
    int Add(CImageSourceStateListener* listener);
    int Remove(CImageSourceStateListener* listener);
    // `chosen` is the template to capture with; the message of an error goes to `message`.
    int Start(const settings::Template& chosen, bool waitForThreadExit, std::string& message);
    void Stop(bool waitForRemainingTasks, bool waitForThreadExit);
    void Pause();
    void Resume();

    class Engine;

private:
    std::shared_ptr<Engine> engine;
};

} // namespace pul
} // namespace zembrix
