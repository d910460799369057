// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>
#include <vector>

// Where the model sends what it must tell the user. The model knows no window: the application
// shows each message in a message box, a test reads them back.
class ModelReporter {
public:
    virtual ~ModelReporter() = default;
    virtual void Report(const std::string& message) = 0;
};

// Drops every message.
class IgnoringReporter : public ModelReporter {
public:
    void Report(const std::string&) override {}
};

// Keeps every message in order.
class CollectingReporter : public ModelReporter {
public:
    void Report(const std::string& message) override { m_messages.push_back(message); }
    const std::vector<std::string>& Messages() const { return m_messages; }

private:
    std::vector<std::string> m_messages;
};
