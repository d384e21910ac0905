// Work run where nothing may escape and nobody waits for an answer (event
// handlers, destructors, queued tasks): what it raises goes to the log.
#pragma once

#include <functional>

// Runs the work; a failure is logged as "<purpose> failed: <reason>".
// Answers false when the work raised.
bool MCRunLogged(const char* purpose, const std::function<void()>& work);
