/*
 * Keeps a numbered list of purchase results in memory and in a record, and hands them to the
 * economy. The list is loaded on first use, under the mutex, by whichever of append, apply or
 * listing comes first. Appending numbers a result and rewrites the whole record; applying copies
 * the due lines out, credits them without the lock, then takes the lock again to drop what a
 * successful economy save covers. The economy's own applied number decides what is still due, so a
 * line left in the record too long is passed over.
 */
#include "core/PendingBuyResults.h"

#include <algorithm>
#include <limits>

#include "core/PF.h"
#include "core/RecordCheck.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "state/CandyMagic.h"

namespace {
constexpr const char* kTag = "purchases";
// The last number that can be given; of_append stops numbering here, since raising it further
// would overflow.
constexpr std::int64_t kMaxSeq = std::numeric_limits<std::int64_t>::max();

// A whole decimal number of 1 to 18 digits, nothing else.
bool read_seq(const std::string& text, std::int64_t& out) {
    // 18 digits stay below 10^18, which fits in 64 signed bits, so the loop cannot overflow; a
    // 19-digit text could.
    if (text.empty() || text.size() > 18) return false;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

// The number the economy's record says it applied last; 0 when there is none.
std::int64_t stored_economy_seq() {
    const plat::ReadResult stored = PF::read_record(CandyMagic::record);
    if (stored.status != plat::ReadStatus::read) return 0;
    std::int64_t seq = 0;
    return read_seq(PF::key(stored.text, "pub_buy_result_seq"), seq) ? seq : 0;
}

// Makes damaged text fit for the log: at most 80 bytes, with control and non-ASCII bytes shown as
// '?'. The unsigned cast keeps bytes from 0x80 up from comparing as negative.
std::string shown(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, 80)) {
        const auto u = static_cast<unsigned char>(c);
        out += u < 0x20 || u >= 0x7f ? '?' : c;
    }
    return out;
}
}  // namespace

PendingBuyResults& PendingBuyResults::instance() {
    static PendingBuyResults pending;
    return pending;
}

// The ids are collected once, from a default-made CandyMagic, so later changes to a live economy's
// table do not show here. Initialisation of the static is thread-safe, which matters as the Java
// thread may come first.
bool PendingBuyResults::is_product_id(const std::string& text) {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> out;
        for (const BuyPoint& row : CandyMagic().buy_points) out.push_back(row.product_id);
        return out;
    }();
    return std::find(ids.begin(), ids.end(), text) != ids.end();
}

// Reads "seq 5", "4 <id>" as mark 5 with one line, and "seq 2", "4 <id>" as mark 4: the mark never
// ends below a line's number. Empty lines are passed over without counting as skipped.
PendingBuyResults::Parsed PendingBuyResults::of_parse(const std::string& text) {
    Parsed parsed;
    bool head = false;
    std::int64_t last = 0;
    std::size_t line_no = 0;
    for (std::string line : PF::spilt(text, "\n")) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::size_t space = line.find(' ');
        const std::string first = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        std::int64_t number = 0;
        // The head counts only before any accepted line and only once; a second "seq" line falls
        // through and is skipped, as "seq" is no number.
        if (!head && parsed.lines.empty() && first == "seq") {
            head = true;
            if (read_seq(rest, number)) {
                parsed.mark = number;
            } else {
                plat::log(kTag, "record line 1 has no valid number; counted from its lines");
                ++parsed.skipped;
            }
            continue;
        }
        // Zero is refused because it marks lines held in memory only. A number not above the last
        // accepted one is a duplicate or out of order, so 3, 5, 5, 4, 6 keeps 3, 5 and 6.
        if (!read_seq(first, number) || number == 0 || number <= last || !is_product_id(rest)) {
            plat::log(kTag, "record line " + std::to_string(line_no) + " skipped: \"" + shown(line) + "\"");
            ++parsed.skipped;
            continue;
        }
        last = number;
        parsed.lines.push_back({number, rest});
    }
    parsed.mark = std::max(parsed.mark, last);
    return parsed;
}

// Lines numbered 0 are left out. The mark is written even with no lines, so numbering goes on from
// there after a restart.
std::string PendingBuyResults::of_format(std::int64_t mark, const std::vector<Line>& lines) {
    std::string text = "seq " + std::to_string(mark) + "\n";
    for (const Line& line : lines) {
        if (line.seq > 0) text += std::to_string(line.seq) + " " + line.text + "\n";
    }
    return text;
}

// The caller must hold the mutex. False means there is no folder or the record could not be read;
// nothing may be written then, or the unread record would be replaced. Each later call tries
// again.
bool PendingBuyResults::ensure_loaded_locked() {
    const std::string& dir = plat::Files::instance().writable_dir();
    if (loaded_ && dir == folder_) return true;
    if (loaded_) {
        // Another writable folder: the numbered lines belong to the old one.
        std::erase_if(lines_, [](const Line& line) { return line.seq > 0; });
        loaded_ = false;
        mark_ = 0;
    }
    if (dir.empty()) return false;
    const plat::ReadResult stored = PF::read_record(record);
    if (stored.status == plat::ReadStatus::failed) {
        plat::log(kTag, std::string("record ") + record + " unreadable; results kept in memory, record left as it is");
        return false;
    }
    Parsed parsed = of_parse(stored.text);
    if (parsed.skipped > 0) {
        // A skipped line may be a torn purchase: the record is kept aside before it is rewritten.
        plat::log(kTag, std::string("record ") + record + " damaged; kept aside at its next write");
        mark_record_unreadable(dir + record);
    }
    // Lines kept in memory only come after those of earlier runs.
    parsed.lines.insert(parsed.lines.end(), lines_.begin(), lines_.end());
    lines_ = std::move(parsed.lines);
    // The economy's number too, should this record have been lost while the economy's stayed.
    mark_ = std::max(parsed.mark, stored_economy_seq());
    // Set only after a complete read, so a failed attempt leaves the state unloaded.
    folder_ = dir;
    loaded_ = true;
    return true;
}

bool PendingBuyResults::store_locked() {
    if (PF::save_string(record, of_format(mark_, lines_))) return true;
    plat::log(kTag, std::string("record ") + record + " not written");
    return false;
}

bool PendingBuyResults::of_append(const std::string& product_id) {
    std::lock_guard<std::mutex> lock(mutex_);
    // When loading fails the result gets number 0 and waits for the next of_apply.
    if (!ensure_loaded_locked() || mark_ == kMaxSeq) {
        plat::log(kTag, "purchase result kept in memory only: " + shown(product_id));
        lines_.push_back({0, product_id});
        return false;
    }
    // The line and its number stay in memory even if the write fails; the next successful write
    // carries them, as the whole list is written each time.
    lines_.push_back({++mark_, product_id});
    if (store_locked()) return true;
    plat::log(kTag, "purchase result not stored; it is lost if the process ends before the next frame");
    return false;
}

void PendingBuyResults::of_apply(CandyMagic& magic) {
    std::vector<Line> todo;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // New numbers must lie above the economy's: with a mark of 3 and 7 applied, the next
        // result gets 8, where 4 would count as already credited.
        if (ensure_loaded_locked()) mark_ = std::max(mark_, magic.pub_buy_result_seq);
        for (const Line& line : lines_) {
            if (line.seq == 0 || line.seq > magic.pub_buy_result_seq) todo.push_back(line);
        }
        // Lines held in memory only are credited now or never: nothing else can tell later
        // that they were.
        std::erase_if(lines_, [](const Line& line) { return line.seq == 0; });
    }
    // The economy calls the Java side; no lock is held meanwhile.
    for (const Line& line : todo) {
        if (line.seq > 0) {
            // Tested again because the number moves during this loop, and the list was copied
            // before any credit ran.
            if (line.seq <= magic.pub_buy_result_seq) continue;
            // Saved by the credit's own record write.
            magic.pub_buy_result_seq = line.seq;
        }
        magic.of_buy_succ(line.text);
    }

    // Taken before the save, so a result appended meanwhile has a higher number and stays in the
    // list.
    std::int64_t applied = magic.pub_buy_result_seq;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const bool any = std::any_of(lines_.begin(), lines_.end(),
                                     [&](const Line& line) { return line.seq > 0 && line.seq <= applied; });
        // Without a line to drop, no economy save is made.
        if (!any) return;
    }
    // The credit's own save may have failed; a line goes only once a save holding its number
    // has succeeded.
    if (!magic.of_save()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(lines_, [&](const Line& line) { return line.seq > 0 && line.seq <= applied; });
    // If this write fails, the old lines stay on disk, but their numbers are not above the
    // economy's and they are not credited again.
    if (loaded_) store_locked();
}

void PendingBuyResults::of_replay(CandyMagic& magic) {
    // Without the economy's record its applied number is unknown, and lines credited earlier could
    // be credited twice.
    if (magic.ib_load_failed) {
        plat::log(kTag, "economy record unreadable; stored purchase results kept for a later start");
        return;
    }
    of_apply(magic);
}

std::vector<PendingBuyResults::Line> PendingBuyResults::of_lines() {
    // Returns a copy made under the lock. If loading fails, it holds just the lines kept in
    // memory.
    std::lock_guard<std::mutex> lock(mutex_);
    ensure_loaded_locked();
    return lines_;
}
