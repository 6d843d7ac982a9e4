// The mail library's dialogs under a host that posts a quit while one is up: the call
// answers cancelled (1), the host's texts stay as they were, nothing is sent, the quit
// waits again with its exit code for the host's own loop, and the host's window is
// enabled again.
#include <functional>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "mail_fixture.h"

namespace {

constexpr int kExitCode = 57;

// The host's window that the dialogs are shown over.
HWND makeHostWindow() {
    static const ATOM kClass = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "MailQuitHost";
        return RegisterClassA(&wc);
    }();
    return CreateWindowExA(0, MAKEINTATOM(kClass), "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 300,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

TEST_F(MailTest, ADialogEndedByAQuitAnswersCancelledAndLeavesTheHostsTextsAsTheyWere) {
    const DWORD ann = Connect("ann");
    struct Case {
        const char* name;
        // The call, over the host's window; its answer, and the host's texts after it.
        std::function<LONG(HWND host, std::string& texts)> call;
    };
    const std::vector<Case> cases = {
        {"the address book, one text",
         [&](HWND host, std::string& texts) {
             HostString recipients = MakeHostString("To: Bob;CC: Cy");
             const LONG answer = mail.address(ann, "Send to", 3, nullptr, &recipients, 0, HandleToULong(host));
             texts = HostText(recipients);
             return answer;
         }},
        {"the address book, three texts",
         [&](HWND host, std::string& texts) {
             HostString to = MakeHostString("Bob"), cc = MakeHostString("Cy"), bcc = MakeHostString("");
             const LONG answer = mail.addressEx(ann, "", 3, nullptr, &to, &cc, &bcc, 0, HandleToULong(host));
             texts = HostText(to) + "|" + HostText(cc) + "|" + HostText(bcc);
             return answer;
         }},
        {"the logon",
         [&](HWND, std::string& texts) {
             DWORD session = 0;
             const LONG answer = mail.connect("", "", 0, 1, &session);
             texts = session ? "a session" : "";
             return answer;
         }},
        {"the chooser of an ambiguous name",
         [&](HWND, std::string& texts) {
             const LONG answer = mail.send(ann, "", "x", "", "Bob", "Pat", "", "", 0, 0, 0);
             texts = std::to_string(store.Count("bob"));
             return answer;
         }},
    };
    const std::string expected[] = {"To: Bob;CC: Cy", "Bob|Cy|", "", "0"};
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const HWND host = makeHostWindow();
        SetActiveWindow(host);
        TakeQuit();
        std::string texts = "not answered";
        LONG answer = -1;
        bool shown = false;
        EXPECT_EQ(RunDialogs([&] { answer = cases[i].call(host, texts); },
                             {QuitStep(kExitCode, [&](HWND) { shown = true; })}),
                  1);
        EXPECT_TRUE(shown) << "the dialog came up, and the quit ended it";
        EXPECT_EQ(answer, 1) << "cancelled";
        EXPECT_EQ(texts, expected[i]);
        EXPECT_EQ(TakeQuit(), kExitCode) << "the quit waits again for the host's loop";
        EXPECT_TRUE(IsWindowEnabled(host)) << "the host's window is enabled, as it was";
        DestroyWindow(host);
    }
}
