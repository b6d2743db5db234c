// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedMessenger.h"
#include "TestSupport.h"

#include "app/widgets/MainWindow.h"
#include "app/widgets/Program.h"
#include "extras/UpdateChecker.h"
#include "extras/widgets/UpdateDialog.h"
#include "platform/FileSystem.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A web server on 127.0.0.1 that gives every request the same canned answer. An empty answer
// means it never answers (the connection stays open).
class CannedServer : public QObject {
public:
    // Sent unchanged to every request once that request's header block has ended; if it is empty,
    // nothing is sent and the socket stays open, which the time-out and "keeps responding" tests
    // rely on.
    QByteArray answer;
    // Counts requests whose header block ended, whether or not an answer was sent, so a test can
    // tell if the checker reached the network at all (0 when the connection test said offline).
    int requests = 0;

    // Listens on a free loopback port chosen by the system; if listening fails, QVERIFY records
    // the failure and returns before any handler is connected.
    CannedServer()
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        // One newConnection signal can stand for several queued connections, so the loop drains
        // them all.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // A request can arrive in several pieces, so bytes are gathered per socket until
                // the blank line that ends HTTP headers; using the socket as context drops this
                // handler when the socket is destroyed.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request[socket] += socket->readAll();
                    if (!m_request[socket].contains("\r\n\r\n"))
                        return;
                    ++requests;
                    if (answer.isEmpty())
                        return;
                    // disconnectFromHost lets pending written data go out before closing, which
                    // matches the "Connection: close" header the helpers put in every answer.
                    socket->write(answer);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QUrl url(const QString& path = u"/update.txt"_s) const
    {
        return QUrl(u"http://127.0.0.1:%1%2"_s.arg(m_server.serverPort()).arg(path));
    }

    // A 200 answer whose Content-Length is the body's byte count, e.g. body "abc" gives
    // "Content-Length: 3".
    static QByteArray ok(const QByteArray& body)
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    // The status line is reused as the HTML body; each extra header must end in CR LF itself, as
    // the redirect rows do with their Location line, since it is pasted just before
    // Content-Length.
    static QByteArray status(const QByteArray& line, const QByteArray& headers = QByteArray())
    {
        const QByteArray body = "<html><body>" + line + "</body></html>\n";
        return "HTTP/1.1 " + line + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    QTcpServer m_server;
    // Partial request bytes per socket; entries stay for the server's lifetime.
    QHash<QTcpSocket*, QByteArray> m_request;
};

// A URL on 127.0.0.1 where nobody listens.
QUrl refusingUrl()
{
    // Binds to get a free loopback port number, then closes it so a connection to that port is
    // refused; if binding fails the result is an empty QUrl.
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost))
        return {};
    const quint16 port = s.serverPort();
    s.close();
    return QUrl(u"http://127.0.0.1:%1/update.txt"_s.arg(port));
}

QByteArray publishedFile(const QByteArray& major, const QByteArray& minor, const QByteArray& revision)
{
    return "'tamecase core file\nhttps://tamecase.example.org\n\n\n" + major + "\n" + minor + "\n" + revision
        + "\n12 May 2004\nFaster previews\nFewer clicks\n";
}

// Member order matters: home is built before dataFolder reads it, and messenger is declared before
// owner, so owner, which deletes the dialog, is destroyed first.
struct Window {
    TestHome home;
    ScriptedMessenger messenger;
    QWidget owner;
    // Returned by the connection test on each check; set it to false after construction to
    // simulate being offline.
    bool online = true;
    // Counts calls to the connection test, so a test can confirm it was asked exactly once.
    int onlineAsked = 0;
    QString dataFolder = home.dataFolder() + u"/Tamecase/"_s;
    UpdateChecker* checker = nullptr; // owned by the window
    UpdateDialog* window = nullptr; // owned by owner

    explicit Window(const QUrl& url)
    {
        // The lambda captures this and reads online when called, not when built, so a later change
        // to online takes effect.
        checker = new UpdateChecker(url, dataFolder, [this] {
            ++onlineAsked;
            return online;
        });
        // A plain pixmap icon on the owner lets load() compare cache keys to confirm the dialog
        // took its owner's icon.
        QPixmap picture(32, 32);
        picture.fill(Qt::darkCyan);
        owner.setWindowIcon(QIcon(picture));
        window = new UpdateDialog(
            messenger, checker, QUrl(u"https://tamecase.example.org/download.html"_s), &owner);
        window->show();
    }
    // Returns nullptr when no child has that object name; label() and status() dereference it, so
    // a wrong name crashes the test.
    template <class T> T* child(const char* name) { return window->findChild<T*>(QString::fromLatin1(name)); }
    QString label(const char* name) { return child<QLabel>(name)->text(); }
    QString status() { return label("StatusPanel"); }
    // dataFolder already ends with "/", so the file name is appended directly.
    QString copyPath() const { return dataFolder + u"update.txt"_s; }

    // Presses "&Connect!" and waits for the check to end.
    bool check()
    {
        // The spy exists before the click, so a finished signal emitted during the click itself
        // (as when offline) is counted; otherwise it waits up to 10 s.
        QSignalSpy done(checker, &UpdateChecker::finished);
        child<QPushButton>("Command2")->click();
        return done.size() == 1 || done.wait(10000);
    }
};

}

class TestUpdateDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt's network access can pick up these variables, and a proxy could not reach the test
    // servers on 127.0.0.1.
    void initTestCase()
    {
        // Requests to 127.0.0.1 never go through a proxy of the machine running the tests.
        for (const char* name : { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy" })
            qunsetenv(name);
    }

    void load()
    {
        // Port 1 is never contacted, because no check is started here.
        Window w { QUrl(u"http://127.0.0.1:1/update.txt"_s) };
        QCOMPARE(w.window->windowTitle(), u"Auto Update"_s);
        QVERIFY(!w.window->isModal());
        QCOMPARE(w.window->windowIcon().cacheKey(), w.owner.windowIcon().cacheKey());
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        QCOMPARE(w.window->minimumSize(), w.window->maximumSize());
        QVERIFY(!(w.window->windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(w.label("Label2"), u"Check Availability of A New Version"_s);
        QVERIFY(w.child<QLabel>("Label2")->font().bold() && w.child<QLabel>("Label2")->font().underline());
        QCOMPARE(w.label("Label1"), u"Your Version:"_s);
        QCOMPARE(w.label("Label3"), u" 4. 0. 6"_s);
        QCOMPARE(w.label("Label5"), u"Latest Version:"_s);
        QCOMPARE(w.label("Label4"), u"Unknown"_s);
        QCOMPARE(w.child<QLabel>("Label4")->toolTip(), u"Click 'Connect!' to update"_s);
        QCOMPARE(w.child<QLabel>("Label5")->toolTip(), u"Click 'Connect!' to update"_s);
        QCOMPARE(w.child<QGroupBox>("Frame1")->title(), u"Whats New?"_s);
        QVERIFY(!w.child<QGroupBox>("Frame1")->isEnabled());
        QVERIFY(w.child<QPlainTextEdit>("whatsnew")->isReadOnly());
        // downloadNote puts "\n\r" between the two parts, while Label6 is expected to show them
        // joined by "\n" alone.
        QCOMPARE(UpdateDialog::downloadNote(QUrl(u"https://tamecase.example.org/download.html"_s)),
            u"Download The Latest Version From\n\rhttps://tamecase.example.org/download.html"_s);
        QCOMPARE(w.label("Label6"),
            u"Download The Latest Version From\nhttps://tamecase.example.org/download.html"_s);
        // The download note stays hidden until a newer version is found.
        QVERIFY(!w.child<QLabel>("Label6")->isVisible());
        auto* connectButton = w.child<QPushButton>("Command2");
        QCOMPARE(connectButton->text(), u"&Connect!"_s);
        QVERIFY(connectButton->isDefault() && connectButton->font().bold());
        QCOMPARE(w.child<QPushButton>("Command1")->text(), u"Clos&e"_s);
        QCOMPARE(w.status(), u"Ready!"_s);
    }

    void closedByCloseAndEscape_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Clos&e") << false;
        QTest::newRow("Esc") << true;
    }
    void closedByCloseAndEscape()
    {
        QFETCH(bool, escape);
        Window w { QUrl(u"http://127.0.0.1:1/update.txt"_s) };
        // Key events only reach a window once it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        if (escape)
            QTest::keyClick(w.window, Qt::Key_Escape);
        else
            w.child<QPushButton>("Command1")->click();
        QVERIFY(!w.window->isVisible());
    }

    void newerVersion()
    {
        CannedServer server;
        // 4.0.7 is newer than the program's own 4.0.6.
        server.answer = CannedServer::ok(publishedFile("4", "0", "7"));
        Window w { server.url() };
        QVERIFY(w.check());
        QVERIFY(w.messenger.shown().empty());
        QCOMPARE(w.label("Label4"), u" 4. 0. 7"_s);
        QVERIFY(w.child<QLabel>("Label4")->font().bold());
        QCOMPARE(w.child<QLabel>("Label4")->toolTip(), u"Released on 12 May 2004"_s);
        QVERIFY(w.child<QGroupBox>("Frame1")->isEnabled());
        QVERIFY(w.child<QLabel>("Label6")->isVisible());
        QCOMPARE(w.child<QPlainTextEdit>("whatsnew")->toPlainText(), u"Faster previews\nFewer clicks\n"_s);
        QCOMPARE(w.status(), u"Session Complete!"_s);
        // The local copy is saved with CR LF line ends even though the server sent LF.
        QCOMPARE(readFile(w.copyPath()),
            "'tamecase core file\r\nhttps://tamecase.example.org\r\n\r\n\r\n4\r\n0\r\n7\r\n12 May 2004\r\n"
            "Faster previews\r\nFewer clicks\r\n"_ba);
        QVERIFY(w.child<QPushButton>("Command2")->isEnabled());
    }

    void sameVersion()
    {
        CannedServer server;
        // Same version as the program's own, so "what's new" shows the most-current text and the
        // panel stays disabled.
        server.answer = CannedServer::ok(publishedFile("4", "0", "6"));
        Window w { server.url() };
        QVERIFY(w.check());
        QVERIFY(w.messenger.shown().empty());
        QCOMPARE(w.label("Label4"), u" 4. 0. 6"_s);
        QVERIFY(!w.child<QLabel>("Label4")->font().bold());
        QCOMPARE(w.child<QPlainTextEdit>("whatsnew")->toPlainText(),
            u"You Have The Most Current Version\nNo Need To Update"_s);
        QVERIFY(!w.child<QLabel>("Label6")->isVisible());
        QVERIFY(!w.child<QGroupBox>("Frame1")->isEnabled());
        // 21 bytes is the marker line (19 characters) plus CR LF, enough to show that the copy was
        // written.
        QCOMPARE(readFile(w.copyPath()).left(21), "'tamecase core file\r\n"_ba);
    }

    void noVersionRead()
    {
        CannedServer server;
        // Only the marker line: the copy is still written, but no version can be read, so the
        // "Problem connecting" message is shown.
        server.answer = CannedServer::ok("'tamecase core file\n");
        Window w { server.url() };
        QVERIFY(w.check());
        QCOMPARE(w.messenger.texts(),
            QStringList { u"Problem connecting to Remote Server.\rPlease try again later"_s });
        QCOMPARE(w.label("Label4"), u"Unknown"_s);
        QVERIFY(!w.child<QGroupBox>("Frame1")->isEnabled());
        QCOMPARE(readFile(w.copyPath()), "'tamecase core file\r\n"_ba);
    }

    void notTheMarker()
    {
        CannedServer server;
        // The marker differs only in case; the message names the cause and the copy path, and
        // Label4 stays "Unknown".
        server.answer = CannedServer::ok("'Tamecase Core File\n\n\n\n5\n0\n0\n");
        Window w { server.url() };
        QVERIFY(w.check());
        QCOMPARE(w.messenger.texts(),
            QStringList { u"Trashed Responce Received\r\r Maybe You Are Not Connected To The Internet\r"
                          u"-Please Try Again Later-\r\rThe answer of the update server is not an update "
                          u"file (its first line is not \"'tamecase core file\"); the local copy "_s
                + w.copyPath() + u" was left as it was."_s });
        QCOMPARE(w.label("Label4"), u"Unknown"_s);
    }

    // A body that is not an update file never replaces the local copy; the message names why.
    void notAnUpdateFileKeepsTheCopy_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("cause");
        QTest::newRow("HTML page") << QByteArray("<!DOCTYPE html>\n<html><body>Welcome</body></html>\n")
                                   << u"its first line is not"_s;
        QTest::newRow("version out of range") << QByteArray("'tamecase core file\n\n\n\n4\n300\n7\n")
                                              << u"line 5 holds the version number '300'"_s;
        QTest::newRow("negative version") << QByteArray("'tamecase core file\n\n\n\n-4\n0\n7\n")
                                          << u"line 4 holds the version number '-4'"_s;
    }
    void notAnUpdateFileKeepsTheCopy()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, cause);
        CannedServer server;
        server.answer = CannedServer::ok(body);
        Window w { server.url() };
        // An existing copy is put in place first to show that a rejected body does not overwrite
        // it.
        makeFile(w.copyPath(), "old copy");
        QVERIFY(w.check());
        QCOMPARE(w.messenger.shown().size(), size_t(1));
        const QString message = w.messenger.texts().value(0);
        QVERIFY2(message.contains(cause), qPrintable(message));
        QVERIFY2(message.contains(u"was left as it was"_s), qPrintable(message));
        QCOMPARE(readFile(w.copyPath()), "old copy"_ba);
        QCOMPARE(w.label("Label4"), u"Unknown"_s);
    }

    // A revision on the last line, without a line end, is read.
    void lastLineWithoutLineEnd()
    {
        CannedServer server;
        // The revision "7" is the final line and has no LF after it.
        server.answer = CannedServer::ok("'tamecase core file\n\n\n\n4\n0\n7");
        Window w { server.url() };
        QVERIFY(w.check());
        QVERIFY(w.messenger.shown().empty());
        QCOMPARE(w.label("Label4"), u" 4. 0. 7"_s);
    }

    void notConnected()
    {
        CannedServer server;
        server.answer = CannedServer::ok(publishedFile("4", "0", "7"));
        Window w { server.url() };
        // Set after construction; the connection test reads it at check time.
        w.online = false;
        makeFile(w.copyPath(), "old copy");
        QVERIFY(w.check());
        // One question to the connection test, no HTTP request, the copy left alone, and Connect
        // enabled again for a retry.
        QCOMPARE(w.onlineAsked, 1);
        QCOMPARE(server.requests, 0);
        QCOMPARE(w.messenger.texts(),
            QStringList { u"It appears that you are not connected to the Internet\r\r"
                          u"Please try again later, when you are connected to the internet"_s });
        QCOMPARE(w.label("Label4"), u"Unknown"_s);
        QCOMPARE(readFile(w.copyPath()), "old copy"_ba);
        QVERIFY(w.child<QPushButton>("Command2")->isEnabled());
    }

    // A fetch that fails ends the check with a message naming the cause; the copy stays as it
    // was and the window can check again.
    void fetchFailures_data()
    {
        QTest::addColumn<QByteArray>("answer"); // empty: the server never answers
        QTest::addColumn<bool>("refuse"); // nobody listens
        QTest::addColumn<QString>("cause");
        QTest::newRow("refused") << QByteArray() << true << u"Connection refused"_s;
        // The 0.3 seconds in the message follows from setTimeoutMs(300) in the test body.
        QTest::newRow("time-out") << QByteArray() << false << u"did not answer within 0.3 seconds"_s;
        QTest::newRow("HTTP 404") << CannedServer::status("404 Not Found") << false
                                  << u"HTTP error 404 (Not Found)"_s;
        QTest::newRow("HTTP 500") << CannedServer::status("500 Internal Server Error") << false
                                  << u"HTTP error 500"_s;
        // 70000 filler bytes push the body past 64 KiB (65536 bytes).
        QTest::newRow("larger than 64 KiB")
            << CannedServer::ok(publishedFile("4", "0", "7") + QByteArray(70000, 'x')) << false
            << u"larger than 64 KiB"_s;
        // The redirect points to a file: URL, which the checker must not follow.
        QTest::newRow("redirect to a file")
            << CannedServer::status("302 Found", "Location: file:///etc/passwd\r\n") << false
            << u"not http or https"_s;
        QTest::newRow("redirect loop")
            << QByteArray("loop") << false << u"redirected the request too many times"_s;
    }
    void fetchFailures()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, refuse);
        QFETCH(QString, cause);
        CannedServer server;
        CannedServer other; // for "loop": the two servers send every request to each other
        server.answer = answer;
        // Both answers are set before the Window exists, so the first request already meets the
        // loop.
        if (answer == "loop") {
            server.answer
                = CannedServer::status("302 Found", "Location: " + other.url().toEncoded() + "\r\n");
            other.answer
                = CannedServer::status("302 Found", "Location: " + server.url().toEncoded() + "\r\n");
        }
        // The "refused" row uses a port with no listener instead of the canned server.
        Window w { refuse ? refusingUrl() : server.url() };
        // Keeps the time-out row short, and its value appears in the expected message.
        w.checker->setTimeoutMs(300);
        makeFile(w.copyPath(), "old copy");
        QVERIFY(w.check());
        QCOMPARE(w.messenger.shown().size(), size_t(1));
        const QString message = w.messenger.texts().value(0);
        QVERIFY2(message.contains(cause), qPrintable(message));
        // Every fetch failure ends with the same closing phrase, whatever the cause.
        QVERIFY(message.endsWith(u"Please try again later"_s));
        QCOMPARE(w.status(), u"Unable to communicate with remote server"_s);
        QCOMPARE(w.label("Label4"), u"Unknown"_s);
        QCOMPARE(readFile(w.copyPath()), "old copy"_ba);
        QVERIFY(w.child<QPushButton>("Command2")->isEnabled());
        // The checker must be idle after any failure, so a new check can start.
        QVERIFY(!w.checker->running());
    }

    void redirectToHttpIsFollowed()
    {
        CannedServer target;
        // The final target serves 4.1.0; only the first server's answer is a 301.
        target.answer = CannedServer::ok(publishedFile("4", "1", "0"));
        CannedServer server;
        server.answer
            = CannedServer::status("301 Moved Permanently", "Location: " + target.url().toEncoded() + "\r\n");
        Window w { server.url() };
        QVERIFY(w.check());
        QVERIFY(w.messenger.shown().empty());
        QCOMPARE(w.label("Label4"), u" 4. 1. 0"_s);
    }

    // While a check runs the window answers and "&Connect!" is disabled; closing the window ends
    // the check.
    void staysResponsiveWhileChecking()
    {
        // answer stays empty, so the request is read and counted but never answered, keeping the
        // check running.
        CannedServer server; // never answers
        Window w { server.url() };
        QStringList texts;
        // Gathers every progress text, in order, for the checks below.
        connect(w.checker, &UpdateChecker::progress, this, [&](const QString& t) { texts << t; });
        auto* connectButton = w.child<QPushButton>("Command2");
        connectButton->click();
        QVERIFY(!connectButton->isEnabled());
        QVERIFY(w.checker->running());
        // QTRY polls while the event loop runs, so the request can reach the server.
        QTRY_COMPARE(server.requests, 1);
        QCOMPARE(texts.value(0), u"Resolving Host IP..."_s);
        QVERIFY(texts.contains(u"Connecting to 127.0.0.1 ..."_s));
        QTRY_COMPARE(w.status(), u"Requesting Remote Server..."_s);
        connectButton->click(); // disabled: nothing happens
        QCOMPARE(server.requests, 1);

        // A guarded pointer becomes null when the checker is deleted, which shows that closing the
        // dialog ends the check.
        QPointer<UpdateChecker> checker(w.checker);
        // Without this attribute close() would only hide the dialog and the checker would live on.
        w.window->setAttribute(Qt::WA_DeleteOnClose);
        w.window->close();
        QTRY_VERIFY(checker.isNull());
        // Ending a check by closing shows no message.
        QVERIFY(w.messenger.shown().empty());
    }

    // The menu item opens one modeless window on the address of TAMECASE_UPDATE_URL; after
    // "Clos&e" the next opening starts afresh.
    void programOpensOneWindow()
    {
        CannedServer server;
        server.answer = CannedServer::ok(publishedFile("4", "0", "7"));
        TestHome home;
        // Read when the menu item opens the window; it is removed right after, so a later opening
        // falls back to the address shown at the end.
        qputenv("TAMECASE_UPDATE_URL", server.url().toEncoded());
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store { fs, home.configFolder() + u"/Tamecase"_s };
        ScriptedMessenger messenger;
        Options options { &store };
        // The program is built on the same options, store, file system and messenger as the real
        // program.
        Program program { { options, store, fs, messenger, StartupPlaces::ofThisProgram() } };
        // Always online, so the check goes straight to the canned server.
        program.setConnectionTest([] { return true; });
        program.mainWindow().findChild<QAction*>(u"mnuNewVersion"_s)->trigger();
        qunsetenv("TAMECASE_UPDATE_URL");

        QPointer<UpdateDialog> window = program.updateWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible() && !window->isModal());
        QCOMPARE(window->parentWidget(), &program.mainWindow());
        QCOMPARE(window->checker().url(), server.url());
        QCOMPARE(window->checker().copyPath(), StartupPlaces::ofThisProgram().dataFolder + u"update.txt"_s);
        // A second trigger while the window is open returns the same window, not a new one.
        program.mainWindow().findChild<QAction*>(u"mnuNewVersion"_s)->trigger();
        QCOMPARE(program.updateWindow(), window.data());

        QSignalSpy done(&window->checker(), &UpdateChecker::finished);
        window->findChild<QPushButton*>(u"Command2"_s)->click();
        QVERIFY(done.wait(10000));
        QCOMPARE(window->findChild<QLabel*>(u"Label4"_s)->text(), u" 4. 0. 7"_s);

        // Unlike the plain dialog in closedByCloseAndEscape, the program's window is deleted after
        // "Clos&e", which QTRY waits for.
        window->findChild<QPushButton*>(u"Command1"_s)->click();
        QTRY_VERIFY(window.isNull());
        program.mainWindow().findChild<QAction*>(u"mnuNewVersion"_s)->trigger();
        QVERIFY(program.updateWindow());
        // A fresh window: Label4 is back to "Unknown", and without the variable the address is the
        // built-in one.
        QCOMPARE(program.updateWindow()->findChild<QLabel*>(u"Label4"_s)->text(), u"Unknown"_s);
        QCOMPARE(
            program.updateWindow()->checker().url().toString(), u"https://tamecase.example.org/update.txt"_s);
    }

    void progressTexts_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << u"Resolving Host IP..."_s;
        // Even states 2, 4, 6 and 8 give empty text.
        QTest::newRow("2") << 2 << QString();
        // State 3 puts the host name into the text.
        QTest::newRow("3") << 3 << u"Connecting to tamecase.example.org ..."_s;
        QTest::newRow("4") << 4 << QString();
        QTest::newRow("5") << 5 << u"Requesting Remote Server..."_s;
        QTest::newRow("6") << 6 << QString();
        QTest::newRow("7") << 7 << u"Receiving Responce..."_s;
        QTest::newRow("8") << 8 << QString();
        QTest::newRow("9") << 9 << u"Disconnecting from Remote Server Now..."_s;
        QTest::newRow("10") << 10 << u"Disconnected"_s;
        QTest::newRow("11") << 11 << u"Unable to communicate with remote server"_s;
        QTest::newRow("12") << 12 << u"Session Complete!"_s;
    }
    void progressTexts()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        QCOMPARE(UpdateChecker::progressText(state, u"tamecase.example.org"_s), text);
    }
};

QTEST_MAIN(TestUpdateDialog)
#include "tst_updatedialog.moc"
