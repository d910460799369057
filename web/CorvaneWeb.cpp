// SPDX-License-Identifier: Apache-2.0
// The JavaScript interface of the web edition (embind): the form's field table, the session
// that drives the core's form controller for the page, and the risk file that the page's Web
// Worker computes.

#include "WebSession.h"
#include "evaluation/BatchRiskFile.h"
#include "evaluation/PatientBatchSources.h"
#include "evaluation/Version.h"
#include "form/FieldDescriptions.h"
#include "form/FormFields.h"
#include "form/PatientList.h"
#include "patients/CompactPatientRecord.h"
#include "patients/PatientChoice.h"
#include "patients/PatientFile.h"

#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using emscripten::val;

namespace {

// Every field with its kind, labels, place, name and accessible names (the field's and, for a
// group of buttons, each button's), in the order of the field ids. relative is the FormRelative
// whose column holds a relative's field, else -1; navigation marks the patient number, which
// the page shows with the list's buttons.
val Fields()
{
    val fields = val::array();
    // For each field id, the FormRelative whose column holds it, or -1 for a field no relative
    // owns.
    std::array<int, kFormFieldCount> relativeOf;
    relativeOf.fill(-1);
    for (int r = 0; r < kFormRelativeCount; ++r) {
        const RelativeFields& f = FieldsOf(static_cast<FormRelative>(r));
        // A field a relative lacks is kNoField and is skipped. Should two relatives list the same
        // field, the later relative's index is the one kept.
        for (const FormField field : {f.breast, f.age, f.bilateral, f.ovarian, f.ovarianText, f.bilateralText})
            if (field != kNoField)
                relativeOf[static_cast<std::size_t>(field)] = r;
    }
    // Fields are pushed in id order from 0, so the page can index the array by field id.
    for (int f = 0; f < kFormFieldCount; ++f) {
        const FormFieldInfo& info = FieldInfo(static_cast<FormField>(f));
        val field = val::object();
        field.set("id", f);
        field.set("kind", static_cast<int>(info.kind));
        field.set("box", std::string(info.box));
        field.set("heading", std::string(info.heading));
        field.set("label", std::string(info.label));
        field.set("member", info.member);
        val choices = val::array();
        // Only the first choiceCount entries of the field's choice table are used; a field with no
        // choices gets an empty array.
        for (int c = 0; c < info.choiceCount; ++c)
            choices.call<void>("push", std::string(info.choices[static_cast<std::size_t>(c)]));
        field.set("choices", choices);
        field.set("relative", relativeOf[static_cast<std::size_t>(f)]);
        field.set("name", info.name);
        // True only for the patient number, so exactly one entry is marked.
        field.set("navigation", f == kFieldPatientNumber);
        field.set("marksModified", EditMarksModified(static_cast<FormField>(f)));
        field.set("accessibleName", FieldAccessibleName(static_cast<FormField>(f)));
        val choiceNames = val::array();
        for (int c = 0; c < info.choiceCount; ++c)
            choiceNames.call<void>("push", FieldAccessibleName(static_cast<FormField>(f), c));
        field.set("choiceNames", choiceNames);
        fields.call<void>("push", field);
    }
    return fields;
}

// The list's records from first to first + count - 1 (0-based) in their compact form, each
// after its length in 4 bytes (least significant first): what the page hands a risk file's
// worker, with no text written or read on the way.
val CompactRecords(WebSession& session, int first, int count)
{
    const PatientFile& patients = session.Document().Patients();
    // Clamps the range into the list. With 5 patients, first 7 becomes 5 and count 0, giving no
    // bytes; first 2 with count 10 keeps records 2, 3 and 4.
    first = std::clamp(first, 0, patients.Count());
    count = std::clamp(count, 0, patients.Count() - first);
    std::string out;
    for (int i = first; i < first + count; ++i) {
        const CompactPatientRecord record = patients.Compact(i);
        const auto size = static_cast<std::uint32_t>(record.Size());
        // The 32-bit length goes low byte first. A record of 300 bytes (0x12C) is preceded by 0x2C
        // 0x01 0x00 0x00, which RiskFile reads back with the same shifts.
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<char>((size >> shift) & 0xFFu));
        out.append(record.Bytes());
    }
    // The view over out is sliced, so the page gets its own copy that outlives this string.
    return Bytes(out);
}

// The risk file's lines of the records CompactRecords gave, as `corvane-cli batch` writes them,
// on one thread; progress(written) is called every few hundred patients.
// {ok, message, bytes, written, problems, evaluateMs}.
val RiskFile(const std::string& records, val progress)
{
    // The measured time covers decoding the records as well as writing the file.
    const double start = emscripten_get_now();
    val out = val::object();
    std::vector<CompactPatientRecord> list;
    for (std::size_t at = 0; at < records.size();) {
        std::uint32_t size = 0;
        // With fewer than 4 bytes left, size stays 0, and the check below reports the list as
        // incomplete.
        if (records.size() - at >= 4) {
            for (int shift = 0; shift < 32; shift += 8)
                size |= static_cast<std::uint32_t>(static_cast<unsigned char>(records[at++])) << shift;
        }
        // A zero length, or one that runs past the end, stops the whole computation and returns no
        // bytes. at never passes records.size(), so the subtraction cannot wrap.
        if (size == 0 || size > records.size() - at) {
            out.set("ok", false);
            out.set("message", std::string("The risk file could not be computed: the page's list arrived incomplete."));
            return out;
        }
        // Each record is copied out of its own length-bounded slice.
        list.push_back(CompactPatientRecord::FromBytes(std::string_view(records).substr(at, size)));
        at += size;
    }
    std::ostringstream text;
    BatchRiskOutcome outcome;
    // With an empty list no model or source is built, and the outcome stays default-constructed.
    if (!list.empty()) {
        // Function-local static: the model is built on the first call that has records and is
        // reused by later calls.
        static const RiskModel model;
        PatientFile patients;
        // The decoded records are moved into the file that the batch source reads.
        patients.Replace(std::move(list));
        PatientFileListBatchSource source(patients);
        BatchRiskOptions options;
        options.jobs = 1;
        // progress is captured by reference. That is sound only because WriteRiskFileParallel
        // returns before RiskFile does.
        options.progress = [&progress](int written) { progress(written); };
        outcome = WriteRiskFileParallel(source, WorkerModel(model), text, options);
    }
    out.set("ok", !outcome.error.has_value());
    out.set("message", outcome.error.value_or(""));
    // Set even on failure of the batch, holding whatever text was written.
    out.set("bytes", Bytes(text.str()));
    out.set("written", outcome.written);
    out.set("problems", outcome.problems);
    out.set("evaluateMs", emscripten_get_now() - start);
    return out;
}

// Scroll actions by name, for the navigation buttons.
void Scroll(WebSession& session, int action, int thumb)
{
    // action is cast to ScrollAction without any range check; thumb is passed through unchanged.
    session.Controller().OnScroll(static_cast<ScrollAction>(action), thumb);
}

} // namespace

// Names the module's JavaScript exports: free functions, and the Session class whose methods
// forward to WebSession or its form controller.
EMSCRIPTEN_BINDINGS(corvane)
{
    using namespace emscripten;
    function("fields", &Fields);
    function("riskFile", &RiskFile);
    // The unary + turns a capture-less lambda into a plain function pointer, which embind's
    // function registration takes.
    function(
        "version", +[] { return CorvaneVersion(); });
    function("scroll", &Scroll);
    function(
        "listHeaders", +[] {
            val headers = val::array();
            // One string per list column header, in the order of kPatientListHeaders.
            for (const std::string_view header : kPatientListHeaders)
                headers.call<void>("push", std::string(header));
            return headers;
        });
    function(
        "changedOnDiskQuestion",
        +[](const std::string& fileName) { return QuestionValue(PatientDocument::ChangedOnDiskQuestion(fileName)); });
    function(
        "noMatchingIdMessage", +[] { return std::string(kNoMatchingIdMessage); });

    // The page constructs a Session with its page object; every callback that WebSession and its
    // dialogs make goes to that object.
    class_<WebSession>("Session")
        .constructor<val>()
        .function(
            "start", +[](WebSession& s) { s.Controller().Start(); })
        .function("open", &WebSession::Open)
        .function("save", &WebSession::Save)
        .function("saved", &WebSession::Saved)
        .function("newFile", &WebSession::New)
        .function("closeQuestion", &WebSession::CloseQuestion)
        .function("name", &WebSession::Name)
        .function(
            "modified", +[](WebSession& s) { return s.Document().IsModified(); })
        .function(
            "count", +[](WebSession& s) { return s.Document().Patients().Count(); })
        .function(
            "number", +[](WebSession& s) { return s.Document().Patients().CurrentIndex() + 1; })
        .function(
            "commitForCommand", +[](WebSession& s) { return s.Controller().CommitForCommand(); })
        .function("compactRecords", &CompactRecords)
        .function("recoveryCopy", &WebSession::RecoveryCopy)
        .function("recoveryOffer", &WebSession::RecoveryOffer)
        .function("recover", &WebSession::Recover)
        .function("listMatches", &WebSession::ListMatches)
        .function("listRow", &WebSession::ListRow)
        .function("undo", &WebSession::Undo)
        .function("redo", &WebSession::Redo)
        .function("historyState", &WebSession::HistoryState)
        .function("importPedigree", &WebSession::Import)
        .function("exportPedigree", &WebSession::Export)
        .function("reportSvg", &WebSession::ReportSvg)
        .function("calculate", &WebSession::Calculate)
        .function("treeSvg", &WebSession::TreeSvg)
        .function("findContaining", &WebSession::FindContaining)
        .function(
            "commitRequested", +[](WebSession& s) { s.Controller().OnCommitRequested(); })
        .function("fieldTyped", &WebSession::FieldTyped)
        .function("boxClicked", &WebSession::BoxClicked)
        .function("choiceMade", &WebSession::ChoiceMade)
        .function(
            "affectedNieces", +[](WebSession& s) { s.Controller().OnAffectedNieces(); })
        .function(
            "affectedCousins", +[](WebSession& s) { s.Controller().OnAffectedCousins(); })
        .function(
            "halfSisters", +[](WebSession& s) { s.Controller().OnHalfSisters(); })
        .function(
            "geneticTesting", +[](WebSession& s) { s.Controller().OnGeneticTesting(); })
        .function(
            "viewFamilyHistory", +[](WebSession& s) { s.Controller().OnViewFamilyHistory(); })
        .function("dialogOpen", &WebSession::DialogOpen)
        .function("dialogFieldEdited", &WebSession::DialogFieldEdited)
        .function("dialogAccept", &WebSession::DialogAccept)
        .function("dialogCancel", &WebSession::DialogCancel)
        .function(
            "addPatient", +[](WebSession& s) { s.Controller().OnAddPatient(); })
        .function(
            "removePatient", +[](WebSession& s) { s.Controller().OnRemovePatient(); })
        .function(
            "sortPatients", +[](WebSession& s) { s.Controller().OnSortPatients(); })
        .function(
            "findPatient", +[](WebSession& s) { s.Controller().OnFindPatient(); })
        .function(
            "patientNumberEdited", +[](WebSession& s) { s.Controller().OnPatientNumberEdited(); })
        .function(
            "scroll", +[](WebSession& s, int action, int thumb) { Scroll(s, action, thumb); });
}
