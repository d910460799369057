// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientChoice.h"
#include "patients/PatientFile.h"

#include <string>

// The patient list commands as plain operations on a PatientFile. None of them shows anything:
// each returns what the screen must do afterwards. Saving the form before a command and
// showing the record after it are the caller's part (FormController does both).

inline constexpr const char* kOnlyOnePatientMessage = "Only one patient!";
inline constexpr const char* kPatientFileFullMessage = "A patient file cannot hold more than 100000 patients.";

struct ListCommandResult {
    std::string message;   // to show in a message box before anything else, or empty
    bool modified = false; // the document becomes modified
    bool changed = false;  // the current record changed and must be shown
    int patientNumber = 1; // 1-based position of the current record after the command
    int patientCount = 1;  // the scroll bar's range is 1 .. patientCount
};

// Appends a default record and makes it current. When the storage is full it is first
// enlarged to Count() + 100 records, so that adding one by one copies the list once every
// 100 additions. A file already holding maxPatients records is left unchanged, with
// kPatientFileFullMessage: a patient file with more could not be read back.
ListCommandResult AddPatient(PatientFile& file, int maxPatients = kMaxPatients);

// Removes the current record and makes the first current. With one record left it changes
// nothing and gives "Only one patient!". Both mark the document modified.
ListCommandResult RemovePatient(PatientFile& file);

// The question asked before the shown patient is removed: "Remove patient 3 (Ashk-03)?", or
// "Remove patient 3?" for an empty id.
std::string RemovePatientQuestion(int patientNumber, const std::string& id);

// Sorts the records by id, byte-wise ascending (as std::string compares: the first differing
// byte decides, a prefix comes first; case-sensitive, digits as characters), and makes the first
// current. Always marks the document modified.
ListCommandResult SortPatients(PatientFile& file);

// Makes the first record whose id equals id exactly (same bytes, blanks count) current, or
// gives "No matching ID" and keeps the current one. Never marks modified.
ListCommandResult FindPatient(PatientFile& file, const std::string& id);

enum ScrollAction : int {
    kScrollLineLeft,  // -1
    kScrollLineRight, // +1
    kScrollPageLeft,  // -10
    kScrollPageRight, // +10
    kScrollThumb,     // to the thumb's position
};

// The 1-based patient number that a scroll action leads to, within 1 .. patientCount.
int ScrollTarget(ScrollAction action, int thumbPosition, int currentNumber, int patientCount);

// Makes the record at patientNumber current (1-based); a number outside 1 .. Count() gives
// "Number out of range" and the nearest valid record.
ListCommandResult GoToPatient(PatientFile& file, int patientNumber);
