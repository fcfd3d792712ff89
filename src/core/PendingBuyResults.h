#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/RecordNames.h"

class CandyMagic;

// Store purchases the Java side has reported but the economy may not have credited yet. A
// product id is written to the record "pending_buy_results" on the Java thread before the
// native returns, each under a rising sequence number; the engine thread credits it later and
// saves that number with the credit (CandyMagic::pub_buy_result_seq), so a process killed at
// any instant credits each delivery exactly once: at start-up the lines above the economy's
// number are credited again, in order.
//
// The record: a first line "seq N" (the highest number given so far, kept when every line is
// gone), then one line "N text" per result, numbers rising. One mutex, used by this record
// only, covers the lines in memory and every write.
class PendingBuyResults {
public:
    static constexpr const char* record = record_names::pending_buys;

    struct Line {
        // 0: held in memory only (no writable folder yet, or the record could not be read).
        std::int64_t seq = 0;
        std::string text;
        friend bool operator==(const Line&, const Line&) = default;
    };
    struct Parsed {
        std::int64_t mark = 0;
        std::vector<Line> lines;
        // Lines that were damaged, out of order or not product ids (a bad head line too).
        std::size_t skipped = 0;
    };

    static PendingBuyResults& instance();

    // Any thread. Keeps a product id and writes the record; false when it could not be written
    // (the result is still credited at the next hand-over, but would not survive a kill).
    bool of_append(const std::string& product_id);
    // Engine thread. Credits, in order, every line above the economy's applied number (and
    // those held in memory only), each with its number saved in the same economy record write
    // as the credit; then, once an economy save has succeeded, drops the lines it holds.
    void of_apply(CandyMagic& magic);
    // Engine thread, at start-up after the economy's load: of_apply, or nothing (lines kept
    // for a later start-up) when the economy's record could not be read.
    void of_replay(CandyMagic& magic);

    // The lines held now, in order.
    std::vector<Line> of_lines();

    // One of the economy's store product ids.
    static bool is_product_id(const std::string& text);
    // The record's text read back; lines that are damaged, out of order or not product ids are
    // skipped with a log line.
    static Parsed of_parse(const std::string& text);
    static std::string of_format(std::int64_t mark, const std::vector<Line>& lines);

private:
    PendingBuyResults() = default;

    bool ensure_loaded_locked();
    bool store_locked();

    std::mutex mutex_;
    bool loaded_ = false;
    // The writable folder the lines were read from.
    std::string folder_;
    std::int64_t mark_ = 0;
    std::vector<Line> lines_;
};
