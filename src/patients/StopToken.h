// SPDX-License-Identifier: Apache-2.0
#pragma once

// What a caller stops a long run with. Natively it is std::stop_token, handed out by a
// std::stop_source. The WebAssembly build's standard library has no <stop_token>; there a run
// is single-threaded inside a Web Worker, which the page stops by ending the worker, so the
// token never asks to stop.
#if defined(__EMSCRIPTEN__)

class StopToken {
public:
    bool stop_requested() const noexcept { return false; }
};

#else

#include <stop_token>

using StopToken = std::stop_token;

#endif
