// SPDX-License-Identifier: Apache-2.0
#include "patients/PatientFileGuard.h"

#include <filesystem>
#include <system_error>

bool WouldOverwritePatientFile(const std::string& target, const std::string& patientFile)
{
    // An empty path on either side refuses nothing, so a command run with no patient file open
    // writes freely.
    if (target.empty() || patientFile.empty())
        return false;
    std::error_code error;
    // The error_code overload does not throw: a target that does not exist yet, or one that cannot
    // be examined, gives false.
    return std::filesystem::equivalent(target, patientFile, error);
}

std::optional<std::string> CheckNotPatientFile(const std::string& target, const std::string& patientFile,
                                               const std::string& what)
{
    if (!WouldOverwritePatientFile(target, patientFile))
        return std::nullopt;
    return "Refusing to write the " + what + " over the patient file '" + patientFile + "'.";
}
