// Replacing several files as one change, as a database commits: every new
// file is first written in full beside its target and synced; then a journal
// listing each replacement (with the new file's size and SHA-256) is synced
// in the journal's folder; only then are the files renamed over their
// targets, and the journal removed. A run that ends before its journal is
// complete has changed nothing; one that ends after it is finished by the
// next run that opens the folder.
#pragma once

#include "io/file_io.h"
#include "io/sha256.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pitwright {

inline constexpr const char* kJournalName = "Pitwright.journal";

struct StagedReplacement {
    fs::path temp;
    fs::path target;
    FileDigest digest;
};

// Test seam: called before each step that changes a file on disk ("stage",
// "journal", "replace", "finish"), with the target it is about to change; a
// test throws from it, or ends the process, to stand for a failing disk or
// a kill at that moment.
using TransactionSeam = std::function<void(const std::string& step, const fs::path& target)>;

class FileTransaction {
public:
    explicit FileTransaction(fs::path journalFolder, TransactionSeam seam = {});
    // Removes every prepared file unless the transaction was committed.
    ~FileTransaction();
    FileTransaction(const FileTransaction&) = delete;
    FileTransaction& operator=(const FileTransaction&) = delete;

    // Prepares target's new contents: the bytes given, a copy of another
    // file, or a finished temporary file the caller made beside target with
    // createTempBeside (it is then the transaction's). A target staged twice
    // takes the later contents. Throws FileError naming target; nothing on
    // disk but the prepared files has changed then.
    void stageBytes(const fs::path& target, const Bytes& data);
    void stageCopy(const fs::path& from, const fs::path& target);
    void stagePrepared(const fs::path& temp, const fs::path& target);

    bool empty() const { return m_staged.empty(); }
    const std::vector<StagedReplacement>& staged() const { return m_staged; }

    // Writes the journal, replaces every target and removes the journal.
    // A failure before the journal is complete removes the prepared files
    // and leaves every target as it was; a failure after it throws
    // FileError and leaves the journal, which the next run finishes.
    void commit();

private:
    // Takes the digest given, or reads the file for it.
    void add(const fs::path& temp, const fs::path& target,
             std::optional<FileDigest> digest = std::nullopt);
    void step(const std::string& name, const fs::path& target) const;

    fs::path m_folder;
    TransactionSeam m_seam;
    std::vector<StagedReplacement> m_staged;
    bool m_journalWritten = false;
};

// Finishes what a run left in journalFolder: with a complete journal every
// replacement it lists is made (each prepared file checked against its size
// and SHA-256 first) and the journal removed; with one cut short, its
// prepared files are removed and nothing else changes. Returns a one-line
// report naming the files, or nothing when there was no journal (or a live
// process still owns it). A file already replaced and written again since
// (the game saving its state) is kept as it is and named in the report.
// Throws FileError naming the file, and the journal to remove to keep the
// files as they are, when a prepared file is missing or no longer matches
// the journal; the journal is then left alone.
std::optional<std::string> finishInterruptedReplacements(const fs::path& journalFolder);

} // namespace pitwright
