#include "form/PatientListCommands.h"

#include <algorithm>

namespace {

ListCommandResult Shown(const PatientFile& file)
{
    ListCommandResult result;
    result.changed = true;
    result.patientNumber = file.CurrentIndex() + 1;
    result.patientCount = file.Count();
    return result;
}

} // namespace

ListCommandResult AddPatient(PatientFile& file, int maxPatients)
{
    if (file.Count() >= maxPatients) {
        ListCommandResult result = Shown(file);
        result.changed = false;
        result.modified = true;
        result.message = kPatientFileFullMessage;
        return result;
    }
    std::vector<PatientRecord>& records = file.Records();
    if (records.size() == records.capacity())
        records.reserve(records.size() + 100);
    records.emplace_back();
    file.SetCurrentIndex(file.Count() - 1);
    ListCommandResult result = Shown(file);
    result.modified = true;
    return result;
}

ListCommandResult RemovePatient(PatientFile& file)
{
    if (file.Count() <= 1) {
        ListCommandResult result = Shown(file);
        result.changed = false;
        result.modified = true;
        result.message = kOnlyOnePatientMessage;
        return result;
    }
    std::vector<PatientRecord>& records = file.Records();
    records.erase(records.begin() + file.CurrentIndex());
    file.SetCurrentIndex(0);
    ListCommandResult result = Shown(file);
    result.modified = true;
    return result;
}

std::string RemovePatientQuestion(int patientNumber, const std::string& id)
{
    std::string question = "Remove patient " + std::to_string(patientNumber);
    if (!id.empty())
        question += " (" + id + ")";
    return question + "?";
}

ListCommandResult SortPatients(PatientFile& file)
{
    std::vector<PatientRecord>& records = file.Records();
    std::stable_sort(records.begin(), records.end(),
                     [](const PatientRecord& a, const PatientRecord& b) { return a.id < b.id; });
    file.SetCurrentIndex(0);
    ListCommandResult result = Shown(file);
    result.modified = true;
    return result;
}

ListCommandResult FindPatient(PatientFile& file, const std::string& id)
{
    const std::vector<PatientRecord>& records = file.Records();
    const auto found =
        std::find_if(records.begin(), records.end(), [&id](const PatientRecord& r) { return r.id == id; });
    if (found == records.end()) {
        ListCommandResult result = Shown(file);
        result.changed = false;
        result.message = kNoMatchingIdMessage;
        return result;
    }
    file.SetCurrentIndex(static_cast<int>(found - records.begin()));
    return Shown(file);
}

int ScrollTarget(ScrollAction action, int thumbPosition, int currentNumber, int patientCount)
{
    int target = currentNumber;
    switch (action) {
    case kScrollLineLeft: target = currentNumber - 1; break;
    case kScrollLineRight: target = currentNumber + 1; break;
    case kScrollPageLeft: target = currentNumber - 10; break;
    case kScrollPageRight: target = currentNumber + 10; break;
    case kScrollThumb: target = thumbPosition; break;
    }
    return std::clamp(target, 1, std::max(1, patientCount));
}

ListCommandResult GoToPatient(PatientFile& file, int patientNumber)
{
    std::string message;
    if (patientNumber < 1 || patientNumber > file.Count())
        message = kNumberOutOfRangeMessage;
    file.SetCurrentIndex(std::clamp(patientNumber, 1, file.Count()) - 1);
    ListCommandResult result = Shown(file);
    result.message = message;
    return result;
}
