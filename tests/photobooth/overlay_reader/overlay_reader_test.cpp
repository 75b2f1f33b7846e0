// The live view's overlay read ahead: what the GUI thread asks for and takes,
// and who frees a request, whichever of the worker and the reader lets go of
// it last.
#include "photobooth/evf_overlay.h"
#include "photobooth/picture_files.h"
#include "photobooth/print_compose.h"

#include "common/temp_folder.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Work = std::function<void(const std::atomic<bool>&)>;

class OverlayReader : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
    }

    wxString Save(const wxString& name, const wxImage& image) const
    {
        const wxString path = m_dir.File(name);
        EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG)) << path;
        return path;
    }

    // Left half red, right half blue.
    static wxImage TwoHalves(int w, int h)
    {
        wxImage image(w, h, false);
        image.SetRGB(wxRect(0, 0, w, h), 255, 0, 0);
        image.SetRGB(wxRect(w / 2, 0, w - w / 2, h), 0, 0, 255);
        return image;
    }

    // A half-transparent overlay of TwoHalves.
    wxString SaveOverlay(const wxString& name) const
    {
        wxImage overlay = TwoHalves(64, 40);
        overlay.SetAlpha();
        std::fill(overlay.GetAlpha(), overlay.GetAlpha() + 64 * 40, 200);
        return Save(name, overlay);
    }

    TempDir m_dir;
    const std::atomic<bool> m_running{false};
};

// The GUI thread's call never reads: it only asks for the overlay and then
// takes what the worker has read, at the frame's size, in the planes the
// stages take.
TEST_F(OverlayReader, IsReadOnTheWorkerAndTakenReady)
{
    const wxString path = SaveOverlay("live_view_overlay.png");
    const wxString flat = Save("flat.png", TwoHalves(64, 40));

    // The worker's work, run here when the test says so.
    std::vector<Work> started;
    EvfOverlayReader reader([&started](Work work) { started.push_back(std::move(work)); });
    const wxSize frame(32, 20);
    EXPECT_EQ(reader.Take(path, frame), nullptr) << "asked for, not read";
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(reader.Take(path, frame), nullptr) << "still being read";
    EXPECT_EQ(started.size(), 1u) << "asked for once";

    std::thread worker(started[0], std::cref(m_running));
    worker.join();
    const std::unique_ptr<EvfOverlay> ready = reader.Take(path, frame);
    ASSERT_NE(ready, nullptr) << "the worker's result, taken ready";
    EXPECT_EQ(started.size(), 1u) << "nothing read again";
    EXPECT_EQ(ready->size, frame);
    ASSERT_TRUE(ready->red && ready->green && ready->blue && ready->alpha);
    EXPECT_EQ(ready->red[0], 255);
    EXPECT_EQ(ready->blue[0], 0);
    EXPECT_EQ(ready->blue[31], 255);
    EXPECT_EQ(ready->alpha[32 * 20 - 1], 200);

    // Another size or file is read anew; a read that is no longer wanted
    // stops and hands nothing over.
    EXPECT_EQ(reader.Take(path, wxSize(16, 10)), nullptr);
    EXPECT_EQ(reader.Take(flat, frame), nullptr);
    ASSERT_EQ(started.size(), 3u);
    started[1](m_running);
    EXPECT_EQ(reader.Take(flat, frame), nullptr) << "the flat file is not read yet";
    started[2](m_running);
    const std::unique_ptr<EvfOverlay> opaque = reader.Take(flat, frame);
    ASSERT_NE(opaque, nullptr);
    EXPECT_EQ(opaque->path, flat);
    EXPECT_TRUE(opaque->red);
    EXPECT_FALSE(opaque->alpha) << "no transparency: not drawn";
    EXPECT_EQ(started.size(), 3u);

    EXPECT_EQ(reader.Take(m_dir.File("none.png"), frame), nullptr);
    started.back()(m_running);
    const std::unique_ptr<EvfOverlay> missing = reader.Take(m_dir.File("none.png"), frame);
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->red);
    EXPECT_EQ(missing->why, PictureRefusal::Missing);
}

// Once the worker's work has run and been let go of, the reader holds the
// last reference to the request: taking the result frees it, and nothing of
// it may be touched after that (ThreadSanitizer and valgrind see a mutex
// unlocked inside freed memory otherwise).
TEST_F(OverlayReader, TakingFromARequestWhoseWorkHasEndedFreesItLast)
{
    const wxString path = SaveOverlay("live_view_overlay.png");
    const wxSize frame(32, 20);

    // The work runs on a thread of its own and ends there, as on the print
    // worker: the closure, and its reference, are gone before Take.
    std::vector<std::thread> threads;
    EvfOverlayReader reader([this, &threads](Work work) {
        threads.emplace_back([this, work = std::move(work)]() mutable {
            work(m_running);
            work = nullptr;
        });
    });
    EXPECT_EQ(reader.Take(path, frame), nullptr);
    ASSERT_EQ(threads.size(), 1u);
    threads[0].join();
    const std::unique_ptr<EvfOverlay> ready = reader.Take(path, frame);
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->red[0], 255);

    // Asked for again afterwards, it is read anew on a request of its own.
    EXPECT_EQ(reader.Take(path, frame), nullptr);
    ASSERT_EQ(threads.size(), 2u);
    threads[1].join();
    EXPECT_NE(reader.Take(path, frame), nullptr);
}

// The same on the booth's own worker, the print jobs' threads.
TEST_F(OverlayReader, TakenFromThePrintWorkerOnceItsThreadHasEnded)
{
    const wxString path = SaveOverlay("live_view_overlay.png");
    const wxSize frame(48, 30);
    PrintJobs jobs;
    EvfOverlayReader reader([&jobs](Work work) { jobs.StartWork(std::move(work)); });
    EXPECT_EQ(reader.Take(path, frame), nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (jobs.Running() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Its work has ended; joining the thread lets go of the closure.
    ASSERT_TRUE(jobs.CancelAndJoin(60000));
    const std::unique_ptr<EvfOverlay> ready = reader.Take(path, frame);
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->size, frame);
    EXPECT_EQ(ready->blue[47], 255);
}

// A reader that goes while its work is still under way leaves the request to
// the worker, which frees it last and hands nothing over.
TEST_F(OverlayReader, AReaderThatGoesFirstLeavesTheRequestToItsWorker)
{
    const wxString path = SaveOverlay("live_view_overlay.png");
    std::vector<Work> started;
    {
        EvfOverlayReader reader([&started](Work work) { started.push_back(std::move(work)); });
        EXPECT_EQ(reader.Take(path, wxSize(32, 20)), nullptr);
    }
    ASSERT_EQ(started.size(), 1u);
    std::thread worker([this, work = std::move(started[0])]() mutable {
        work(m_running);
        work = nullptr;
    });
    started.clear();
    worker.join();
}

// The photos' overlay read ahead: once for each file and size, into the kept
// pictures the photos take it from; asking for another size, or the reader's
// end, stops the read under way, which then keeps nothing; a refusal is told
// by the read that met it.
TEST_F(OverlayReader, ReadAheadForThePhotosOnceForEachFileAndSize)
{
    ForgetKeptPictures();
    const wxString path = SaveOverlay("photo_overlay.png");
    std::vector<Work> started;
    std::vector<PictureRefusal> refusals;
    const auto refused = [&refusals](PictureRefusal why) { refusals.push_back(why); };
    const std::uint64_t loads = KeptPictureLoads();
    {
        EvfOverlayReader reader([&started](Work work) { started.push_back(std::move(work)); });
        const wxSize box(48, 30);
        reader.ReadAheadForPhotos(path, box, refused);
        reader.ReadAheadForPhotos(path, box, refused);
        ASSERT_EQ(started.size(), 1u) << "asked for once";
        std::thread worker(started[0], std::cref(m_running));
        worker.join();
        EXPECT_EQ(KeptPictureLoads() - loads, 1u);
        const KeptPicture kept = KeptPictureStretched(path, box);
        ASSERT_TRUE(kept.image);
        EXPECT_EQ(kept.image->GetSize(), box);
        EXPECT_EQ(KeptPictureLoads() - loads, 1u) << "the photos take the one read ahead";

        // Another size stops the one under way.
        reader.ReadAheadForPhotos(path, wxSize(24, 15), refused);
        reader.ReadAheadForPhotos(path, wxSize(12, 8), refused);
        ASSERT_EQ(started.size(), 3u);
        started[1](m_running);
        EXPECT_EQ(KeptPictureLoads() - loads, 1u) << "a read no longer wanted was kept";
        started[2](m_running);
        EXPECT_EQ(KeptPictureLoads() - loads, 2u);

        // A file that does not decode: refused, and said once.
        const wxString damaged = m_dir.File("damaged.png");
        {
            wxFFile file(damaged, "wb");
            ASSERT_TRUE(file.IsOpened());
            const char bytes[] = "\x89PNG\r\n\x1a\n not a picture";
            ASSERT_EQ(file.Write(bytes, sizeof bytes - 1), sizeof bytes - 1);
        }
        reader.ReadAheadForPhotos(damaged, box, refused);
        ASSERT_EQ(started.size(), 4u);
        started[3](m_running);
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_NE(refusals[0], PictureRefusal::None);

        // The reader goes while its last read is under way.
        reader.ReadAheadForPhotos(path, wxSize(20, 10), refused);
        ASSERT_EQ(started.size(), 5u);
    }
    std::thread worker(started[4], std::cref(m_running));
    worker.join();
    EXPECT_EQ(KeptPictureLoads() - loads, 3u) << "read for a reader that has gone";
    EXPECT_EQ(refusals.size(), 1u);
}

} // namespace
