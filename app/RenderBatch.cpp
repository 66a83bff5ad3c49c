/*
 * Draws faces into files: one from a face file, or a shard of a seeded batch spread over threads.
 * RunRender makes the folder and prepares drawing first, then starts workers that take face
 * numbers from the counter in a shared BatchState. The calling thread draws none of the batch; it
 * sleeps on the state's condition variable and moves the bar until all faces are written or one
 * fails. A batch face is asked for by seed and its number in the whole batch, not by thread or
 * shard.
 */
#include "app/RenderBatch.h"

#include "app/FaceDrawing.h"
#include "engine/ReplaceFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fmt/format.h>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace mivo {

namespace {

int Digits(int value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// A bar that fills as faces are written, redrawn in place; only ever on a terminal.
class ProgressBar {
public:
    ProgressBar(std::ostream& err, int total, bool shown) : err_(err), total_(total), shown_(shown) {}

    void Show(int done) {
        if (!shown_ || total_ == 0)
            return;
        constexpr int Width = 40;
        // 3 of 8 faces fill 3 * 40 / 8 = 15 cells. The product is a long long because it passes
        // the int range from 53687092 faces on.
        const int filled = static_cast<int>(static_cast<long long>(done) * Width / total_);
        // With 1000 faces the line changes once every 25; the last face is let through so that the
        // count ends at the total.
        if (filled == filled_ && done != total_)
            return;
        filled_ = filled;
        err_ << fmt::format("\r[{}{}] {}/{} faces", std::string(static_cast<std::size_t>(filled), '#'),
                            std::string(static_cast<std::size_t>(Width - filled), '-'), done, total_)
             << std::flush;
    }
    // Show leaves the cursor on the bar's line, so without this newline the next message would run
    // on from it.
    void End() {
        if (shown_ && total_ > 0)
            err_ << "\n";
    }

private:
    std::ostream& err_;
    const int total_;
    const bool shown_;
    // Matches no real fill, so the first Show draws even at 0 faces.
    int filled_ = -1;
};

// What the drawing threads share: the next face to take, how many are written, the first
// failure (which stops the others at their next face).
struct BatchState {
    std::atomic<int> next;
    std::atomic<int> written{0}; // changed under `mutex`
    // Atomic because workers read it between faces without the lock.
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::condition_variable changed;
    std::string failure;

    void Fail(std::string message) {
        {
            const std::lock_guard lock(mutex);
            if (failure.empty())
                failure = std::move(message);
            // Set under the lock, so the waiting thread cannot test its condition, miss the change
            // and then sleep through the notice.
            failed = true;
        }
        changed.notify_all();
    }
};

bool WriteFace(const std::filesystem::path& file, const std::string& bytes, BatchState& state) {
    // Empty bytes mean that the drawing failed; no file is written for them.
    if (bytes.empty()) {
        state.Fail(fmt::format("cannot draw the face of {}", file.string()));
        return false;
    }
    std::error_code error;
    if (!eng::ReplaceFile(file, bytes, error)) {
        state.Fail(fmt::format("cannot write {}: {}", file.string(), error.message()));
        return false;
    }
    return true;
}

void DrawSlice(const RenderOptions& options, std::uint64_t seed, BatchSlice slice, BatchState& state) {
    // `next++` hands each number to one thread. A thread stops on a number past the slice, so
    // `next` ends beyond `slice.last`.
    for (int index = state.next++; index < slice.last && !state.failed; index = state.next++) {
        const std::string bytes =
            DrawFace(BatchFace(seed, static_cast<std::uint64_t>(index), options.sex), options.picture);
        const auto file = options.outDir / BatchFileName(seed, index, options.count, options.picture.format);
        if (!WriteFace(file, bytes, state))
            return;
        {
            // Under the lock, so that the wait for progress cannot miss the last face.
            const std::lock_guard lock(state.mutex);
            ++state.written;
        }
        state.changed.notify_all();
    }
}

// The longer ending is tried first: "a.mivo.json" gives "a", where ".json" would leave "a.mivo".
// The size test keeps a name that is nothing but an ending from becoming empty.
std::string FaceFileStem(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    for (const std::string_view ending : {".mivo.json", ".json"})
        if (name.size() > ending.size() && name.ends_with(ending))
            return name.substr(0, name.size() - ending.size());
    return file.stem().string();
}

int RenderFaceFile(const RenderOptions& options, std::ostream& out, std::ostream& err) {
    std::ifstream in(options.faceFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the input, not `text`: an empty file sets the fail bit on `text` alone and goes on to
    // ReadFaceText.
    if (!in) {
        err << fmt::format("mivo render: cannot read {}\n", options.faceFile.string());
        return 1;
    }
    auto read = ReadFaceText(text.str());
    if (const auto* problem = std::get_if<FieldError>(&read)) {
        err << fmt::format("mivo render: {}: {}\n", options.faceFile.string(), problem->message);
        return 1;
    }
    const auto file = options.outDir / (FaceFileStem(options.faceFile) + "." +
                                        std::string(FaceFormatName(options.picture.format)));
    BatchState state;
    if (!WriteFace(file, DrawFace(std::get<SaveInfo>(read), options.picture), state)) {
        err << "mivo render: " << state.failure << "\n";
        return 1;
    }
    out << fmt::format("mivo render: 1 face in {}\n", file.string());
    return 0;
}

} // namespace

// Neighbours compute their shared edge by the same formula, so no face is lost or drawn twice: 10
// faces in 3 shards have edges 0, 3, 6 and 10. `index` runs from 1 to `shards`, which must not be
// 0; with more shards than faces some slices are empty.
BatchSlice ShardSlice(int count, int index, int shards) {
    const auto edge = [&](int i) { return static_cast<int>(static_cast<long long>(count) * i / shards); };
    return {edge(index - 1), edge(index)};
}

std::filesystem::path BatchFileName(std::uint64_t seed, int index, int count, FaceFormat format) {
    // The width comes from the last index, not the count: 100 faces end at 99, so face 5 is "05".
    // An empty batch would give -1, hence the max.
    return fmt::format("{}-{:0{}}.{}", seed, index, Digits(std::max(count - 1, 0)), FaceFormatName(format));
}

int RunRender(const RenderOptions& options, std::ostream& out, std::ostream& err) {
    std::error_code error;
    std::filesystem::create_directories(options.outDir, error);
    if (error) {
        err << fmt::format("mivo render: cannot make the folder {}: {}\n", options.outDir.string(),
                           error.message());
        return 1;
    }
    PrepareFaceDrawing();
    if (!options.faceFile.empty())
        return RenderFaceFile(options, out, err);

    // Drawn once, before the workers start, so that they all share it and the summary can name it.
    const std::uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    const BatchSlice slice = ShardSlice(options.count, options.shardIndex, options.shardCount);
    const int faces = slice.last - slice.first;
    const int cores = static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
    // No more threads than faces: 8 jobs for 3 faces give 3. An empty slice still counts as 1
    // here, as clamp needs an upper bound no lower than its lower one.
    const int threads = std::clamp(options.jobs > 0 ? options.jobs : cores, 1, std::max(faces, 1));

    const auto start = std::chrono::steady_clock::now();
    BatchState state;
    state.next = slice.first;
    ProgressBar bar(err, faces, options.progress);
    {
        std::vector<std::jthread> workers;
        workers.reserve(static_cast<std::size_t>(threads));
        for (int i = 0; i < threads; ++i)
            workers.emplace_back([&] { DrawSlice(options, seed, slice, state); });
        // Declared after `workers`, so it is released before they are joined at the block's end;
        // the other way round, workers waiting for the mutex would never finish.
        std::unique_lock lock(state.mutex);
        // Starting at -1 makes the first wait return at once, which draws the empty bar and lets a
        // slice without faces end the loop.
        for (int shown = -1; shown < faces && !state.failed;) {
            state.changed.wait(lock, [&] { return state.written != shown || state.failed; });
            shown = state.written;
            bar.Show(shown);
        }
    }
    bar.End();
    // The workers are joined by now, so `failure` can be read without the lock.
    if (state.failed) {
        err << "mivo render: " << state.failure << "\n";
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string shard =
        options.shardCount > 1 ? fmt::format(", shard {} of {}", options.shardIndex, options.shardCount) : "";
    out << fmt::format("mivo render: {} faces (seed {}{}) in {:.2f} s, {:.1f} faces a second, in {}\n", faces,
                       seed, shard, seconds, seconds > 0 ? faces / seconds : 0.0, options.outDir.string());
    return 0;
}

} // namespace mivo
