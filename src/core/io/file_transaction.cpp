#include "io/file_transaction.h"

#include "io/platform.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace pitwright {

namespace {

constexpr const char* kJournalHeader = "Pitwright journal 1";

long long ownProcessId() {
    return platform::currentProcessId();
}

bool processAlive(long long pid) {
    return platform::processRunning(pid);
}

fs::path folderOf(const fs::path& file) {
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

struct Journal {
    long long pid = 0;
    std::vector<StagedReplacement> entries;
    bool complete = false;
};

std::string journalText(const std::vector<StagedReplacement>& entries) {
    std::string out = std::string(kJournalHeader) + "\n";
    out += "pid " + std::to_string(ownProcessId()) + "\n";
    for (const StagedReplacement& e : entries) {
        out += "temp " + pathToUtf8(e.temp) + "\n";
        out += "target " + pathToUtf8(e.target) + "\n";
        out += "size " + std::to_string(e.digest.size) + "\n";
        out += "sha256 " + e.digest.sha256 + "\n";
    }
    out += "end " + std::to_string(entries.size()) + "\n";
    return out;
}

// A journal is our own file, but it may have been damaged or cut short like
// any other: every line is checked, and anything odd makes it incomplete.
Journal parseJournal(const std::string& text) {
    Journal j;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kJournalHeader)
        return j;
    StagedReplacement e;
    int fields = 0;
    auto value = [&](const char* key) -> std::optional<std::string> {
        const std::string head = std::string(key) + " ";
        if (line.compare(0, head.size(), head) != 0)
            return std::nullopt;
        return line.substr(head.size());
    };
    auto number = [](const std::string& t) -> std::optional<std::uint64_t> {
        if (t.empty() || t.size() > 19 ||
            !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        return std::stoull(t);
    };
    while (std::getline(in, line)) {
        if (auto v = value("pid")) {
            auto n = number(*v);
            if (!n)
                return j;
            j.pid = static_cast<long long>(*n);
        } else if (auto t = value("temp"); t && fields == 0) {
            e = {};
            e.temp = pathFromUtf8(*t);
            fields = 1;
        } else if (auto g = value("target"); g && fields == 1) {
            e.target = pathFromUtf8(*g);
            fields = 2;
        } else if (auto s = value("size"); s && fields == 2) {
            auto n = number(*s);
            if (!n)
                return j;
            e.digest.size = *n;
            fields = 3;
        } else if (auto h = value("sha256"); h && fields == 3) {
            if (h->size() != 64)
                return j;
            e.digest.sha256 = *h;
            j.entries.push_back(e);
            fields = 0;
        } else if (auto end = value("end"); end && fields == 0) {
            j.complete = number(*end) == j.entries.size() && !in.eof() && in.peek() == EOF;
            return j;
        } else {
            return j;
        }
    }
    return j;
}

// Only a prepared file of ours beside its target is ever renamed or removed
// on a journal's word.
bool plausible(const StagedReplacement& e) {
    return !e.temp.empty() && !e.target.empty() && e.temp.parent_path() == e.target.parent_path() &&
           isTempNameFor(pathToUtf8(e.temp.filename()), pathToUtf8(e.target.filename()));
}

// Whether file was written after reference: a later write time on the same
// disk.
bool writtenSince(const fs::path& file, const fs::path& reference) {
    std::error_code ec, refEc;
    const auto written = fs::last_write_time(file, ec);
    const auto since = fs::last_write_time(reference, refEc);
    return !ec && !refEc && written >= since;
}

std::string namesOf(const std::vector<StagedReplacement>& entries) {
    std::string out;
    for (const StagedReplacement& e : entries)
        out += (out.empty() ? "" : ", ") + pathToUtf8(e.target.filename());
    return out;
}

} // namespace

FileTransaction::FileTransaction(fs::path journalFolder, TransactionSeam seam)
    : m_folder(std::move(journalFolder)), m_seam(std::move(seam)) {}

FileTransaction::~FileTransaction() {
    if (m_journalWritten)
        return;
    for (const StagedReplacement& e : m_staged)
        removeQuietly(e.temp);
}

void FileTransaction::step(const std::string& name, const fs::path& target) const {
    if (m_seam)
        m_seam(name, target);
}

void FileTransaction::add(const fs::path& temp, const fs::path& target,
                          std::optional<FileDigest> digest) {
    // The journal names files whole, so that a run started elsewhere finds
    // them; a temporary file made beside its target keeps its folder.
    StagedReplacement entry{fs::absolute(temp), fs::absolute(target), {}};
    try {
        entry.digest = digest ? std::move(*digest) : digestOfFile(temp);
    } catch (...) {
        removeQuietly(temp);
        throw;
    }
    auto same = std::find_if(m_staged.begin(), m_staged.end(),
                             [&](const StagedReplacement& e) { return e.target == entry.target; });
    if (same != m_staged.end()) {
        removeQuietly(same->temp);
        *same = std::move(entry);
    } else {
        m_staged.push_back(std::move(entry));
    }
}

void FileTransaction::stageBytes(const fs::path& target, const Bytes& data) {
    step("stage", target);
    // Digested from the bytes written, not read back: the file was synced.
    const fs::path temp = writeTempBeside(target, data, target);
    add(temp, target, FileDigest{data.size(), sha256Hex(data)});
}

void FileTransaction::stageCopy(const fs::path& from, const fs::path& target) {
    step("stage", target);
    add(copyToTempBeside(from, target), target);
}

void FileTransaction::stagePrepared(const fs::path& temp, const fs::path& target) {
    try {
        step("stage", target);
    } catch (...) {
        removeQuietly(temp);
        throw;
    }
    add(temp, target);
}

void FileTransaction::commit() {
    if (m_staged.empty())
        return;
    const fs::path journal = m_folder / kJournalName;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(journal, ec)))
        throw FileError(displayName(journal),
                        "another run is changing this game, or one was interrupted; nothing "
                        "was written");
    step("journal", journal);
    const std::string text = journalText(m_staged);
    saveFileAtomically(journal, Bytes(text.begin(), text.end())); // its folder synced
    m_journalWritten = true;

    std::set<fs::path> folders;
    for (const StagedReplacement& e : m_staged) {
        step("replace", e.target);
        renameOver(e.temp, e.target);
        folders.insert(folderOf(e.target));
    }
    for (const fs::path& folder : folders)
        syncFolder(folder);
    step("finish", journal);
    fs::remove(journal, ec);
    syncFolder(m_folder);
}

std::optional<std::string> finishInterruptedReplacements(const fs::path& journalFolder) {
    const fs::path journal = journalFolder / kJournalName;
    std::error_code ec;
    if (!fs::is_regular_file(journal, ec))
        return std::nullopt;
    // A journal is a few lines per file; anything larger is no journal of ours.
    const Bytes bytes = readWholeFile(journal, 1 << 20, "a journal");
    const Journal j = parseJournal(std::string(bytes.begin(), bytes.end()));
    if (j.pid != ownProcessId() && processAlive(j.pid))
        return std::nullopt;
    const bool plausibleEntries = std::all_of(j.entries.begin(), j.entries.end(), plausible);
    // A complete journal may already have replaced files: one that names
    // something other than our own files beside their targets is left, with
    // everything it names, for a person to look at.
    if (j.complete && !plausibleEntries)
        throw FileError(displayName(journal),
                        "names files this program does not prepare; the interrupted change it "
                        "records was neither finished nor undone");
    if (!j.complete) {
        // Cut short: the run ended before its first replacement.
        for (const StagedReplacement& e : j.entries)
            if (plausible(e))
                removeQuietly(e.temp);
        fs::remove(journal, ec);
        syncFolder(journalFolder);
        return "An interrupted change of the game had not begun replacing files; its prepared "
               "files were removed and the game is as it was.";
    }
    // The replacements are made in the journal's order, so the ones already
    // made come first: their prepared files are gone. Every file is checked
    // before the first rename, so a damaged one stops the run with nothing
    // more changed.
    std::size_t replaced = 0;
    while (replaced < j.entries.size() && !fs::exists(j.entries[replaced].temp, ec))
        ++replaced;
    const std::string wayOut =
        "; the change cannot be finished, nothing more was replaced. " +
        (replaced == 0 ? "To keep the game as it was, remove " + displayName(journal) + "."
                       : "Some of the game's files are new and some old: to go on with them as "
                         "they are, remove " +
                             displayName(journal) +
                             "; Restore Original Files can then put back the originals kept.");
    std::vector<std::string> changedSince;
    for (std::size_t i = 0; i < j.entries.size(); ++i) {
        const StagedReplacement& e = j.entries[i];
        if (i >= replaced) {
            if (!fs::exists(e.temp, ec))
                throw FileError(displayName(e.temp),
                                "was removed before it replaced " + displayName(e.target) + wayOut);
            if (!(digestOfFile(e.temp) == e.digest))
                throw FileError(displayName(e.temp),
                                "does not hold what an interrupted change of the game prepared (" +
                                    displayName(journal) + ")" + wayOut);
        } else if (!(digestOfFile(e.target) == e.digest)) {
            // Replaced, then written again (the game keeps its state file
            // up to date) after the journal: that newer file is left as it
            // is. One older than the journal was never replaced.
            if (!writtenSince(e.target, journal))
                throw FileError(displayName(e.target),
                                "does not hold what an interrupted change of the game put there (" +
                                    displayName(journal) + ")" + wayOut);
            changedSince.push_back(pathToUtf8(e.target.filename()));
        }
    }
    std::set<fs::path> folders;
    for (std::size_t i = 0; i < j.entries.size(); ++i) {
        if (i >= replaced)
            renameOver(j.entries[i].temp, j.entries[i].target);
        folders.insert(folderOf(j.entries[i].target));
    }
    for (const fs::path& folder : folders)
        syncFolder(folder);
    fs::remove(journal, ec);
    syncFolder(journalFolder);
    std::string report = "An interrupted change of the game was finished: " + namesOf(j.entries) +
                         " now hold their new contents.";
    for (const std::string& name : changedSince)
        report += " " + name +
                  " was written again since, by the game or another program, and is "
                  "kept as it is now.";
    return report;
}

} // namespace pitwright
