#pragma once

#include "patients/PatientFile.h"

#include <optional>
#include <string>

// Reads the whole file; on success replaces the list (first record current) and returns nullopt;
// on failure returns the message to show and leaves the list untouched.
std::optional<std::string> OpenPatientFile(PatientFile& file, const std::string& path);

// Writes the whole list crash-safely; returns nullopt or the message naming the path and reason.
std::optional<std::string> SavePatientFile(const PatientFile& file, const std::string& path);
