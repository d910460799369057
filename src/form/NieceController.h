// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/DialogDescription.h"
#include "form/DialogScreen.h"
#include "form/FormDialogs.h"
#include "form/FormValues.h"
#include "form/UnshownRelatives.h"

#include <string>
#include <vector>

// "Niece data": for sisters 1 to 3 and a brother, how many daughters had breast cancer and the
// ages of the first two. The form keeps one dialog for its whole life and hands in, at every
// opening, the sisters it shows (read-only here) and its niece data, which the dialog edits in
// place.
//
// Reading order: the four counts, then the two ages of each column. Every re-read after a
// non-empty change of a count stores into the dialog's own copy; OK stores the fields into the
// niece data, and any other way of closing leaves it as it was. An invalid entry (a count outside
// 0..7 included) is reported, stops the read (later values keep theirs) and keeps the dialog
// open with the focus on it.
//
// Only nieces with breast cancer are counted here. A family of the record may also hold nieces
// without breast cancer (NieceDialogSisters::families): a note under the fields names them
// (UnaffectedNote), and they are kept whatever the dialog stores; a count is refused, saying
// why, where it would leave them no room in the family, and so is any niece of the brother's when
// the 7 sisters fill every niece family the record holds. A lowered count removes the last affected nieces:
// when that reaches affected nieces beyond the two shown, OK first says so
// (UnshownRelativesNotice) and stores only when confirmed.
//
// Enabling, applied after every exchange:
//  1. with s sisters, sister k's count (k = 1..3) is enabled for k <= s, or for every k when
//     s < 0; a disabled sister's count is set to 0. The brother's count is always enabled.
//  2. per column with count c: 0 disables both ages, 1 enables the first, 2 or more both; a
//     negative count leaves them as they are.
class NieceController {
public:
    static constexpr int kColumns = 4; // sisters 1 to 3, the brother
    static constexpr int kBrother = 3;

    // Fields: per column its count and its two ages, then the read-only "Number of sisters:" and
    // sisters 1 to 3's box and age.
    static constexpr int CountField(int column) { return column; }
    static constexpr int AgeField(int column, int k) { return kColumns + 2 * column + k; }
    static constexpr int kSistersCountField = 3 * kColumns;
    static constexpr int SisterBreastField(int sister) { return kSistersCountField + 1 + sister; }
    static constexpr int SisterAgeField(int sister) { return kSistersCountField + 4 + sister; }
    static constexpr int kFieldCount = kSistersCountField + 7;

    // "Niece data": the read-only sisters (section "Sisters") above the counts and ages of each
    // column (section "Nieces", rows "Sister 1:" to "Brother:").
    static DialogDescription Description();

    // screen must outlive the controller.
    explicit NieceController(DialogScreen& screen) : m_screen(screen) {}

    // Shows sisters and fills the fields from nieces, which must stay alive until Finish; the
    // counts of absent sisters become 0 there at once.
    void Load(const NieceDialogSisters& sisters, NieceData& nieces);
    // The dialog was closed: later reads store nothing.
    void Finish() { m_nieces = nullptr; }
    // The text of a column's count changed.
    void OnCountEdited(int column);
    // OK: reads the fields into the niece data; true when the dialog may close.
    bool Accept();

    // Whether sister k's (0-based) count is enabled with sistersCount sisters.
    static bool SisterCountEnabled(int sistersCount, int sister);
    // The note on the daughters without breast cancer in sisters.families, one line per column
    // ("Sister 1: the record also holds a daughter without breast cancer (age 19); she is not
    // counted here and is kept as she is."); empty when there are none.
    static std::string UnaffectedNote(const NieceDialogSisters& sisters);

private:
    static NieceFamilyValues& Family(NieceData& data, int column);
    bool ReadFields(NieceData& data);
    void ApplyEnabling(NieceData& data);
    // The largest count a column takes: the family's room beside its unaffected daughters.
    // None for the brother when the sisters fill every niece family of the record.
    int MostAffected(int column) const;
    // Why a column takes no more than MostAffected, naming the column.
    std::string TooManyMessage(int column) const;
    // What becomes of the unshown nieces of the columns that read changes.
    std::vector<std::string> UnshownNotes(NieceData& read) const;

    DialogScreen& m_screen;
    NieceDialogSisters m_sisters;
    NieceData* m_nieces = nullptr;
    NieceData m_loaded; // the niece data as handed in
    NieceData m_work;   // what the fields hold, as last read
    UnshownRelativesNotice m_notice;
};
