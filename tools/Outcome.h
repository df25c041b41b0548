#pragma once

#include "ExitStatus.h"

namespace vornix
{

// A step's result for the renderer: success, or a one-line message with the exit
// status it stands for.
class Outcome
{
public:
    static Outcome ok() { return {}; }
    static Outcome fail (ExitStatus status, const juce::String& message) { return { status, message }; }

    // A failed Result becomes a failure of `status`; a successful one stays a success.
    static Outcome from (const juce::Result& result, ExitStatus status)
    {
        return result.wasOk() ? ok() : fail (status, result.getErrorMessage());
    }

    bool wasOk() const noexcept { return status == ExitStatus::success; }
    bool failed() const noexcept { return ! wasOk(); }
    ExitStatus getStatus() const noexcept { return status; }
    const juce::String& getErrorMessage() const noexcept { return message; }

private:
    Outcome() = default;
    Outcome (ExitStatus statusToUse, const juce::String& messageToUse) : status (statusToUse), message (messageToUse) {}

    ExitStatus status = ExitStatus::success;
    juce::String message;
};

} // namespace vornix
