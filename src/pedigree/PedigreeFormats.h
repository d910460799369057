// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "pedigree/Pedigree.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading and writing pedigree files. No file system here: the readers take the whole text, the
// writers return it.
//
// CanRisk (read versions 1 to 4, write version 2):
//   ##CanRisk 2.0                      version line (1.0, 2.0, 3.0 or 4, with or without ".0")
//   ##menarche=13                      optional header lines for the target: menarche, parity,
//   ...                                first_live_birth, menopause (an age, or N), height (cm),
//                                      BMI, mht_use (N, F, E, C); other keys are kept as text
//   ##FamID Name Target IndivID ...    the column line
//   fam1 ... one line per person, several families one after another
// Fields are separated by TABs or by any run of blanks. A byte-order mark and CR-LF line ends
// are accepted; blank lines and other lines starting with '#' are skipped. The columns are taken
// by their names in the column line, so the column sets of every version (version 1 without
// BARD1, version 4 with HOXB13) and columns in another order read alike; a file without a
// column line has the columns of its version. Header lines apply to the families that follow
// them up to the next block of header lines: a file with one block gives it to every family,
// and the writer puts each family's own block, then a column line, before its people.
//
// BOADICEA import format version 4 (read and write):
//   BOADICEA import pedigree file format 4.0
//   FamID Name Target IndivID FathID MothID Sex MZtwin Dead Age Yob 1stBrCa 2ndBrCa OvCa ProCa
//   PanCa Ashkn BRCA1t BRCA1r BRCA2t BRCA2r PALB2t PALB2r ATMt ATMr CHEK2t CHEK2r ER PR HER2
//   CK14 CK56                          the column line (optional when reading), then one line
//                                      per person; no header lines
//
// PED (write only): "FamID IndivID FatherID MotherID Sex Phenotype" per person, TAB-separated,
// sex 1 male and 2 female, phenotype 2 for breast cancer, 1 for a woman or man known to be
// unaffected (with an age or a year of birth), 0 when nothing is known.
//
// Codings of a person line: Target 0/1; Sex M/F; MZtwin "0" or a mark; Dead 0/1; Age 0..125
// (0 unknown); Yob 0 or a year; cancers 0, an age 1..125 or "AU"; Ashkn 0/1; a gene column
// "type:result" with type 0, S or T and result 0, N, P (HOXB13 also HET, HOM); pathology "0", N
// or P each. FathID and MothID are both "0" or both the ids of people of the same family, a
// man and a woman. A family's lines are together; ids are unique within a family. No field is
// longer than 255 bytes.
//
// A reader refuses a malformed file as a whole with a message naming the line, and when known the
// family, the person and the column:
//   "Line 7 (family fam1, person Sis2): column 'Age': expected an age from 0 to 125, found 'x'"

enum class PedigreeFormat { CanRisk, Boadicea, Ped };

// "CanRisk", "BOADICEA", "PED".
const char* PedigreeFormatName(PedigreeFormat format);
// "canrisk", "boadicea" or "ped" (any case); nullopt for anything else.
std::optional<PedigreeFormat> ParsePedigreeFormat(std::string_view name);

struct PedigreeReadResult {
    std::vector<Pedigree> families; // in file order; empty unless the whole file was read
    PedigreeFormat format = PedigreeFormat::CanRisk;
    int version = 0;   // CanRisk 1 to 4; BOADICEA 4
    std::string error; // empty on success
    bool Ok() const { return error.empty(); }
};

// Reads a whole CanRisk or BOADICEA file, told apart by its first line.
PedigreeReadResult ReadPedigreeFile(std::string_view text);

// Reads a CanRisk or BOADICEA file one family at a time, with the checks and messages of
// ReadPedigreeFile, so that a large file is imported in little memory besides its text:
//
//   PedigreeFileReader reader(text);
//   if (auto error = reader.ReadHeader()) ...;
//   for (bool done = false;;) { if (auto error = reader.ReadNext(family, done)) ...; if (done) break; ... }
//
// text must outlive the reader. A file without person lines reads as no families.
class PedigreeFileReader {
public:
    explicit PedigreeFileReader(std::string_view text);
    ~PedigreeFileReader();
    PedigreeFileReader(const PedigreeFileReader&) = delete;
    PedigreeFileReader& operator=(const PedigreeFileReader&) = delete;

    // Reads the first line, which names the format and version; the message for an empty file or
    // one that is neither format.
    std::optional<std::string> ReadHeader();
    PedigreeFormat Format() const;
    int Version() const;
    // Reads the next family into family (every field overwritten). Past the last family done is
    // set and nothing is read; a malformed family returns the message.
    std::optional<std::string> ReadNext(Pedigree& family, bool& done);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Writing, in pieces so that a large file need not be held whole: the file's first lines
// (CanRisk: the version line "##CanRisk 2.0"; BOADICEA: the format line and the column line; PED:
// nothing), then each family (CanRisk: its header lines, the column line, its people). The
// writers write what each person holds; ids and names as they are. CanRisk writes version 2 (no
// HOXB13 column; header lines only for the factors that are given); BOADICEA writes the genes
// BRCA1 to CHEK2; PED one line per person.
std::string PedigreeFileHeader(PedigreeFormat format);

// What the messages of CheckPedigreeFamily call a person's place and the columns of her id and
// her parents' ids.
struct PedigreeColumnNames {
    const char* unit = "Line";  // "Line 12 (family F, person P)"
    const char* other = "line"; // "the id of the person on line 3"
    const char* person = "IndivID";
    const char* father = "FathID";
    const char* mother = "MothID";
};

// Unique person ids, both parents or neither, parents in the family with the right sex, nobody
// their own ancestor: the message naming the first person at fault (by her line, the family and
// her id), or nullopt. The readers check every family with it.
std::optional<std::string> CheckPedigreeFamily(const Pedigree& family, const PedigreeColumnNames& names);

// The most people a CanRisk or BOADICEA family may hold.
inline constexpr std::size_t kMaxPedigreePeople = 275;

// Why the format's readers must refuse the whole family, or nullopt. CanRisk and BOADICEA readers
// refuse a target without an age or a year of birth, anyone with a cancer but no year of birth,
// and more than kMaxPedigreePeople people; PED readers refuse none of these. For example
// "the woman (Self) has no age, which BOADICEA readers require of the woman assessed".
std::optional<std::string> ReaderRefusal(const Pedigree& family, PedigreeFormat format);
void AppendPedigreeFamily(std::string& out, PedigreeFormat format, const Pedigree& family);
// The header and every family, in order.
std::string FormatPedigreeFile(PedigreeFormat format, const std::vector<Pedigree>& families);
