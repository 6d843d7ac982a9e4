/*
 * Exercises the embedded-object calls as a host program would, by pasting pictures from the
 * clipboard and from files and then looking at the objects that come back. Clipboard cases place
 * data through ClipboardOwner, paste it, and check the bounds and the drawn quadrants.
 * GoomPasteFrom blocks while its dialog is up, so UserAtTheScreen answers from a second thread,
 * and its destructor joins that thread before the results are read. QuitWhenUp instead works from
 * a timer on the calling thread, because a quit message belongs to the thread that posts it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ferrity.h"
#include "picturefixtures.h"
#include "testclient.h"

namespace {

using fixtures::Canvas;
using fixtures::TempFile;

// Draws into the middle of a larger canvas, leaving 10 pixels free on each side. The tests compare
// the result with an empty string, so a failure prints its own description.
std::string drawnQuadrants(GoomObject object) {
    Canvas canvas(60, 60);
    const RECT rect{10, 10, 50, 50};
    if (!GoomDrawObject(object, canvas.dc(), &rect, 0, 0)) return "not drawn";
    return fixtures::quadrantsIn(canvas, rect);
}

// Puts one format on the clipboard, owned by a hidden window of the test.
class ClipboardOwner {
public:
    // A message-only window never shows, yet it gives OpenClipboard a real owner; after opening
    // with a null window, EmptyClipboard would leave no owner and SetClipboardData would fail.
    ClipboardOwner()
        : window_(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {}
    // Empties the clipboard while the owning window still exists, so that no test picture is left
    // behind for the next test or for the desktop.
    ~ClipboardOwner() {
        if (OpenClipboard(window_)) {
            EmptyClipboard();
            CloseClipboard();
        }
        DestroyWindow(window_);
    }
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    // On success the system owns the handle, and the caller must neither free nor reuse it. Null
    // data leaves the clipboard empty and counts as success, which is how a test asks for an empty
    // clipboard.
    bool put(UINT format, HANDLE data) {
        if (!OpenClipboard(window_)) return false;
        // Frees what was there before and makes window_ the owner, so it has to come between
        // opening and setting.
        EmptyClipboard();
        const bool placed = !data || SetClipboardData(format, data) != nullptr;
        CloseClipboard();
        return placed;
    }

private:
    HWND window_;
};

HGLOBAL globalCopy(const void* data, size_t size) {
    // The clipboard takes memory handles only if they were allocated as moveable, hence the lock
    // around the copy.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(memory), data, size);
    GlobalUnlock(memory);
    return memory;
}

HGLOBAL metafilePicture() {
    const std::vector<uint8_t> bits = fixtures::metafileFile(false);
    // The extents are in hundredths of a millimetre: 2540 is 25.4 mm, one inch, and the paste test
    // expects the same number back as the object's bounds.
    const METAFILEPICT picture{MM_ANISOTROPIC, 2540, 2540,
                               SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data())};
    return globalCopy(&picture, sizeof picture);
}

// A device-dependent bitmap of the quadrants, 4 pixels square, as painting programs copy.
HBITMAP deviceBitmap() {
    HDC screen = GetDC(nullptr);
    // Made to match the screen and not the new memory DC, which starts with a monochrome bitmap
    // and would give a monochrome copy.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const std::vector<uint8_t> dib = fixtures::packedDib();
    // The packed bitmap is its header followed directly by the pixels, so the bits start 40 bytes
    // in.
    SetDIBitsToDevice(dc, 0, 0, 4, 4, 0, 0, 0, 4, dib.data() + 40, reinterpret_cast<const BITMAPINFO*>(dib.data()),
                      DIB_RGB_COLORS);
    // A bitmap still selected into a DC cannot be handed on, so the old one goes back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

TEST(Clipboard, PicturesOfOtherProgramsBecomeObjects) {
    Client client;
    ClipboardOwner owner;
    const std::vector<uint8_t> dib = fixtures::packedDib();
    struct Case {
        const char* name;
        UINT format;
        // A maker and not a ready handle, because each handle passes to the clipboard as soon as
        // it is put there.
        std::function<HANDLE()> data;
        LONG size;
    };
    // Windows itself offers CF_DIB when only CF_BITMAP was placed, which the last row relies on.
    // Its 106 is what 4 pixels measure at 96 dots per inch: 4 * 2540 / 96 = 105.8.
    const std::vector<Case> cases = {
        {"enhanced metafile", CF_ENHMETAFILE, [] { return HANDLE(fixtures::enhMetafile()); }, 2540},
        {"metafile picture", CF_METAFILEPICT, [] { return HANDLE(metafilePicture()); }, 2540},
        {"device-independent bitmap", CF_DIB, [&] { return HANDLE(globalCopy(dib.data(), dib.size())); }, 102},
        {"device bitmap, offered as a device-independent one", CF_BITMAP, [] { return HANDLE(deviceBitmap()); }, 106},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(owner.put(c.format, c.data()));
        EXPECT_TRUE(GoomCanPasteEmbeddedObject(0));
        const GoomObject object = GoomPasteObject(client.id);
        ASSERT_NE(object, 0u);
        RECT bounds{};
        ASSERT_TRUE(GoomQueryBounds(object, &bounds));
        EXPECT_NEAR(bounds.right, c.size, 2);
        // The y axis points up, so a picture hanging from the origin has a negative bottom. The
        // tolerance of 2 absorbs rounding in the conversions.
        EXPECT_NEAR(bounds.bottom, -c.size, 2);
        EXPECT_EQ(drawnQuadrants(object), "");
        GoomDeleteObject(object);
    }
}

TEST(Clipboard, NothingToPasteWithoutAPicture) {
    Client client;
    ClipboardOwner owner;
    ASSERT_TRUE(owner.put(0, nullptr));
    EXPECT_FALSE(GoomCanPasteEmbeddedObject(0));
    EXPECT_EQ(GoomPasteObject(client.id), 0u);

    const char text[] = "words";
    ASSERT_TRUE(owner.put(CF_TEXT, globalCopy(text, sizeof text)));
    EXPECT_FALSE(GoomCanPasteEmbeddedObject(0));
    EXPECT_EQ(GoomPasteObject(client.id), 0u);

    // The picture is a good one here, so only the client id can be the reason for the refusal.
    ASSERT_TRUE(owner.put(CF_ENHMETAFILE, fixtures::enhMetafile()));
    EXPECT_EQ(GoomPasteObject(client.id + 1000), 0u);  // unknown client
}

// Counts the notifications that reach a client.
BOOL WINAPI countNotification(GoomObject, UINT, void* context) {
    ++*static_cast<int*>(context);
    return TRUE;
}

TEST(Clients, RegistrationAndObjectsOfAClient) {
    int notifications = 0;
    GoomClientInfo info{};
    std::strcpy(info.documentName, "Untitled");
    std::strcpy(info.clientName, "GRE");
    info.notify = countNotification;
    info.context = &notifications;
    // Both registrations use the same info, which shows that ids do not depend on its contents and
    // that one counter collects the notifications of both clients.
    const GoomClient first = GoomRegisterClient(&info);
    const GoomClient second = GoomRegisterClient(&info);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(GoomRegisterClient(nullptr), 0u);

    TempFile file(fixtures::bitmapFile());
    const GoomObject mine = GoomPasteFrom(nullptr, first, file.path());
    const GoomObject clone = GoomCloneObject(mine);
    const GoomObject theirs = GoomPasteFrom(nullptr, second, file.path());
    ASSERT_NE(clone, 0u);
    ASSERT_NE(theirs, 0u);

    // Unregistering deletes the client's objects, clones included, and nothing else.
    EXPECT_TRUE(GoomUnRegisterClient(first));
    EXPECT_FALSE(GoomUnRegisterClient(first));
    EXPECT_EQ(GoomQueryState(mine), 0u);
    EXPECT_EQ(GoomQueryState(clone), 0u);
    EXPECT_EQ(GoomQueryState(theirs), static_cast<DWORD>(GOOM_STATE_LIVE));
    // The file is still valid, so the refusal comes from the client id having ended with its
    // registration.
    EXPECT_EQ(GoomPasteFrom(nullptr, first, file.path()), 0u);

    // A client registered later gets a new id.
    const GoomClient third = GoomRegisterClient(&info);
    EXPECT_NE(third, first);
    EXPECT_TRUE(GoomUnRegisterClient(third));
    EXPECT_TRUE(GoomUnRegisterClient(second));
    EXPECT_EQ(GoomQueryState(theirs), 0u);

    // Pictures never change, so nothing calls back into the client, least of all from
    // inside its own calls.
    EXPECT_EQ(notifications, 0);
}

// Acts on the dialogs that the call under test shows, from a second thread, as a user
// would: each step waits for a window with the title and class, then works on it.
class UserAtTheScreen {
public:
    using Step = std::function<void(HWND)>;
    explicit UserAtTheScreen(std::vector<Step> steps)
        : worker_([this, steps = std::move(steps)] {
              for (const Step& step : steps) {
                  HWND window = waitForDialog();
                  // No dialog within the wait ends the thread and drops the remaining steps, so a
                  // missing window cannot hang the join for good.
                  if (!window) return;
                  step(window);
                  // The file dialog and the message box share title and class; without this wait
                  // the next step could find the window just answered.
                  waitUntilGone(window);
                  ++done_;
              }
          }) {}
    // Waits for the steps to finish, so whatever they wrote through captured references can be
    // read once the scope closes.
    ~UserAtTheScreen() { worker_.join(); }
    int stepsDone() const { return done_; }

private:
    static HWND waitForDialog() {
        // 400 tries 25 ms apart give a window about 10 seconds to appear.
        for (int i = 0; i < 400; ++i) {
            if (HWND w = FindWindowA("#32770", "Paste From")) return w;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return nullptr;
    }
    static void waitUntilGone(HWND window) {
        for (int i = 0; i < 400 && IsWindow(window); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // Declared before worker_ because members are initialised in this order and the thread uses
    // the counter.
    std::atomic<int> done_{0};
    std::thread worker_;
};

void choose(HWND dialog, const char* path) {
    constexpr int fileNameBox = 0x47C;  // the file name field of the file dialog
    SetDlgItemTextA(dialog, fileNameBox, path);
    // Posted, not sent, so the worker does not block inside the dialog's handling of OK. The name
    // is set by a sent message, so it is in place before the click is handled.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

// Keeps the text of the message box's child that says what went wrong.
BOOL CALLBACK keepMessageText(HWND child, LPARAM found) {
    char text[512];
    GetWindowTextA(child, text, sizeof text);
    // The enumeration also visits buttons and other children, hence the filter. The string stays
    // empty over the file dialog, and the quit test tells the two windows apart by that.
    if (std::strstr(text, "Unable")) *reinterpret_cast<std::string*>(found) = text;
    return TRUE;
}

void press(HWND dialog, int button) { PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); }

TEST(PasteFrom, TheUserChoosesThePictureFile) {
    Client client;
    TempFile picture(fixtures::enhMetafileFile(), ".emf");
    GoomObject object = 0;
    {
        UserAtTheScreen user({[&](HWND dialog) { choose(dialog, picture.path()); }});
        object = GoomPasteFrom(nullptr, client.id, nullptr);
    }
    ASSERT_NE(object, 0u);
    EXPECT_EQ(drawnQuadrants(object), "");
    GoomDeleteObject(object);
}

TEST(PasteFrom, CancellingTheChoiceMakesNoObject) {
    Client client;
    UserAtTheScreen user({[](HWND dialog) { press(dialog, IDCANCEL); }});
    // An empty path brings up the dialog just as a null one does.
    EXPECT_EQ(GoomPasteFrom(nullptr, client.id, ""), 0u);
}

TEST(PasteFrom, TheUserIsToldWhenTheChosenFileIsNoPicture) {
    Client client;
    const std::string text = "plain words";
    TempFile notPicture(std::vector<uint8_t>(text.begin(), text.end()), ".bmp");
    std::string message;
    // Starts at a value that is not 0, so the 0 expected below must come from the call.
    GoomObject object = 1;
    {
        UserAtTheScreen user({[&](HWND dialog) { choose(dialog, notPicture.path()); },
                              [&](HWND box) {
                                  // The text has to be read before the press, which closes the
                                  // box.
                                  EnumChildWindows(box, keepMessageText, reinterpret_cast<LPARAM>(&message));
                                  press(box, IDOK);
                              }});
        object = GoomPasteFrom(nullptr, client.id, nullptr);
    }
    EXPECT_EQ(object, 0u);
    EXPECT_EQ(message, std::string("Unable to use ") + notPicture.path() + " as a picture.");
}

// The host's quit, posted on the host's thread (from a timer, inside the loop) once the
// window that `ready` looks for is up.
struct QuitWhenUp {
    // A timer callback receives no context pointer, so the state it needs sits in function-local
    // statics that each row sets afresh.
    static std::function<bool()>& ready() {
        static std::function<bool()> r;
        return r;
    }
    static HWND& host() {
        static HWND h = nullptr;
        return h;
    }
    static bool& hostDisabled() {
        static bool d = false;
        return d;
    }
    static void CALLBACK onTimer(HWND, UINT, UINT_PTR id, DWORD) {
        if (!ready()()) return;
        // Stops the timer before quitting, so the quit is posted just once; until ready() holds,
        // the timer keeps firing.
        KillTimer(nullptr, id);
        // Must be noted while the dialog is up, since the host is expected to be enabled again by
        // the time the call returns.
        hostDisabled() = !IsWindowEnabled(host());
        PostQuitMessage(29);
    }
};

int takeQuit() {
    MSG message;
    // Removes a waiting quit and answers its exit code, or -1 when none waits, which cannot be
    // mistaken for the 29 used here.
    return PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) ? static_cast<int>(message.wParam) : -1;
}

// A host that posts a quit while Paste From's file dialog or its message box is up: no
// object is made, the quit waits again with its exit code for the host's own loop, and
// the host's window is enabled again.
TEST(PasteFrom, AQuitEndsTheLoopWithNoObjectPostsTheQuitAgainAndGivesTheHostBack) {
    const std::string words = "plain words";
    TempFile notPicture(std::vector<uint8_t>(words.begin(), words.end()), ".bmp");
    struct Row {
        const char* name;
        bool toTheBox;  // the user chose a file that is no picture: its box is up
    };
    for (const Row row : {Row{"the file dialog", false}, Row{"the message box", true}}) {
        SCOPED_TRACE(row.name);
        Client client;
        HWND host = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 300, nullptr,
                                    nullptr, nullptr, nullptr);
        // Clears any quit left in the queue, so that one from an earlier row cannot end this row's
        // dialog.
        takeQuit();
        QuitWhenUp::host() = host;
        QuitWhenUp::hostDisabled() = false;
        QuitWhenUp::ready() = [&] {
            HWND up = FindWindowA("#32770", "Paste From");
            if (!up || !IsWindowVisible(up)) return false;
            std::string message;
            EnumChildWindows(up, keepMessageText, reinterpret_cast<LPARAM>(&message));
            // For the box row, the file dialog comes up first with an empty message, so true ==
            // false keeps the timer waiting; once the box shows its text, true == true lets the
            // quit go.
            return row.toTheBox == !message.empty();
        };
        // With no window the system picks the timer's id itself and passes it to onTimer, which
        // needs it for KillTimer.
        SetTimer(nullptr, 0, 30, QuitWhenUp::onTimer);
        GoomObject object = 1;
        {
            // Left empty for the file dialog row: the worker then ends at once and only the quit
            // can close the dialog.
            std::vector<UserAtTheScreen::Step> steps;
            if (row.toTheBox) steps.push_back([&](HWND dialog) { choose(dialog, notPicture.path()); });
            UserAtTheScreen user(std::move(steps));
            object = GoomPasteFrom(host, client.id, nullptr);
        }
        EXPECT_EQ(object, 0u);
        EXPECT_TRUE(QuitWhenUp::hostDisabled()) << "the loop came up over the host";
        EXPECT_EQ(takeQuit(), 29) << "the quit waits again for the host's loop";
        EXPECT_TRUE(IsWindowEnabled(host)) << "the host is enabled again";
        DestroyWindow(host);
    }
}

}  // namespace
