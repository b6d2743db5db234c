// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/UpdateChecker.h"

#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

#include "platform/ProgramInfo.h"

namespace {

// Starts with a bare CR, the line break these messages use; every message passed to fail ends with
// it.
const QString kTryLater = QStringLiteral("\rPlease try again later");

// Only these two schemes pass, so file addresses and relative addresses with no scheme are
// refused, both at start and at each redirect.
bool webScheme(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

}

UpdateChecker::UpdateChecker(QUrl url, QString dataFolder, std::function<bool()> online, QObject* parent)
    : QObject(parent)
    , m_url(std::move(url))
    , m_dataFolder(std::move(dataFolder))
    , m_online(std::move(online))
{
    // Single-shot, so each check has one deadline; cancel stops the timer, so it fires only while
    // a reply is pending. The default 15000 ms shows as "15 seconds".
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("The update server did not answer within %1 seconds.").arg(m_timeoutMs / 1000.0)
            + kTryLater);
    });
}

// cancel detaches the reply's signals before aborting it, so no slot runs on a checker that is
// being destroyed.
UpdateChecker::~UpdateChecker()
{
    cancel();
}

// Plain concatenation, which is why dataFolder must end with "/".
QString UpdateChecker::copyPath() const
{
    return m_dataFolder + QStringLiteral("update.txt");
}

// A state with no text of its own, such as 2, gives an empty string; only Connecting uses site.
QString UpdateChecker::progressText(int state, const QString& site)
{
    switch (state) {
    case Resolving:
        return QStringLiteral("Resolving Host IP...");
    case Connecting:
        return QStringLiteral("Connecting to ") + site + QStringLiteral(" ...");
    case Requesting:
        return QStringLiteral("Requesting Remote Server...");
    case Receiving:
        return QStringLiteral("Receiving Responce...");
    case Disconnecting:
        return QStringLiteral("Disconnecting from Remote Server Now...");
    case Disconnected:
        return QStringLiteral("Disconnected");
    case Failed:
        return QStringLiteral("Unable to communicate with remote server");
    case Complete:
        return QStringLiteral("Session Complete!");
    default:
        return QString();
    }
}

void UpdateChecker::start()
{
    // running() holds while m_reply is set; a second reply would otherwise write into the same
    // m_body.
    if (running())
        return;
    // With no test function the check goes ahead. A failed test emits finished at once, before any
    // progress text.
    if (m_online && !m_online()) {
        UpdateOutcome outcome;
        outcome.kind = UpdateOutcome::Kind::NotConnected;
        outcome.message = UpdateOutcome::notConnectedMessage();
        Q_EMIT finished(outcome);
        return;
    }
    // Checked before a request exists, so a non-web address never reaches the network manager.
    if (!webScheme(m_url)) {
        UpdateOutcome outcome;
        outcome.kind = UpdateOutcome::Kind::FetchFailed;
        outcome.message = QStringLiteral("The address of the update file is not an http or https address:\r")
            + m_url.toString();
        Q_EMIT finished(outcome);
        return;
    }

    // Clears the per-check state so a new check keeps no body bytes, redirect count or visited
    // addresses from the one before.
    m_body.clear();
    m_receiving = false;
    m_redirects = 0;
    m_visited = { m_url };
    QNetworkRequest request(m_url);
    // With this policy the reply waits at each redirect until onRedirected emits redirectAllowed;
    // that is how onRedirected can refuse a target.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // One above MaxRedirects, so the eleventh redirect still reaches onRedirected and ends the
    // check with this class's own message.
    request.setMaximumRedirectsAllowed(MaxRedirects + 1);
    request.setHeader(
        QNetworkRequest::UserAgentHeader, QString(QStringLiteral("Tamecase/") + ProgramInfo::version()));
    // Resolving is reported before the request goes out; the later states follow the reply's
    // signals.
    report(Resolving);
    QNetworkReply* reply = m_manager.get(request);
    // m_reply is a QPointer and turns null if the reply is deleted, which also makes running()
    // false.
    m_reply = reply;
    connect(reply, &QNetworkReply::socketStartedConnecting, this, [this] { report(Connecting); });
    connect(reply, &QNetworkReply::requestSent, this, [this] { report(Requesting); });
    connect(reply, &QNetworkReply::metaDataChanged, this, &UpdateChecker::onMetaData);
    connect(reply, &QNetworkReply::readyRead, this, &UpdateChecker::onReadyRead);
    connect(reply, &QNetworkReply::redirected, this, &UpdateChecker::onRedirected);
    connect(reply, &QNetworkReply::finished, this, &UpdateChecker::onFinished);
    // One deadline covers the lookup, every redirect and the whole body.
    m_timer.start(m_timeoutMs);
}

void UpdateChecker::cancel()
{
    m_timer.stop();
    // m_reply is cleared and the reply's signals detached before abort, so the finished signal
    // that abort raises does not run onFinished; deleteLater defers the deletion until control
    // returns to the event loop.
    if (QNetworkReply* reply = m_reply.data()) {
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void UpdateChecker::report(int state)
{
    Q_EMIT progress(progressText(state, m_url.host()));
}

void UpdateChecker::onMetaData()
{
    // A declared length over the limit ends the check before the body arrives; an answer with no
    // length is caught by the running total in onReadyRead.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > MaxBodyBytes) {
        fail(QStringLiteral("The update file is larger than 64 KiB and was not read.") + kTryLater);
        return;
    }
    // Metadata can arrive more than once in a check, for example after a redirect, but Receiving
    // is reported only the first time.
    if (!m_receiving) {
        m_receiving = true;
        report(Receiving);
    }
}

void UpdateChecker::onReadyRead()
{
    // The total is checked after each chunk, so at most one chunk beyond the limit is held before
    // fail clears the body.
    m_body += m_reply->readAll();
    if (m_body.size() > MaxBodyBytes)
        fail(QStringLiteral("The update file is larger than 64 KiB and was not read.") + kTryLater);
}

void UpdateChecker::onRedirected(const QUrl& to)
{
    // Judged before any counting, so a non-web target gets its own message rather than the loop
    // message.
    if (!webScheme(to)) {
        fail(
            QStringLiteral("The update server sent the request on to an address that is not http or https:\r")
            + to.toString() + kTryLater);
        return;
    }
    // Counted and checked here: the network layer ends a loop with neither an error nor the
    // final answer.
    if (++m_redirects > MaxRedirects || m_visited.contains(to)) {
        fail(QStringLiteral(
                 "The update server redirected the request too many times (in a loop, or more than %1).")
                 .arg(MaxRedirects)
            + kTryLater);
        return;
    }
    // m_visited starts with the first address, so A to B and back to A fails at the second
    // redirect, while ten distinct hops pass.
    m_visited.insert(to);
    // Drops any body of the redirect answer, so only the final answer's body is kept.
    m_body.clear();
    // Lets the waiting reply follow the redirect; without this the reply waits until the timer
    // ends the check.
    Q_EMIT m_reply->redirectAllowed();
}

void UpdateChecker::onFinished()
{
    QNetworkReply* reply = m_reply.data();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status <= 399) {
        // A redirect that was not followed: the network layer refuses some targets itself.
        QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (location.isEmpty())
            location = QUrl::fromEncoded(reply->rawHeader("Location"));
        // Location may be relative, so it is resolved against the reply's address before its
        // scheme is judged.
        const QUrl target = reply->url().resolved(location);
        if (!webScheme(target)) {
            // Sent through onRedirected so a refused target gets the same message whichever path
            // found it.
            onRedirected(target);
            return;
        }
        // A 3xx that carries a network error reports that error; a 3xx without one falls through
        // to the HTTP error message below.
        if (reply->error() != QNetworkReply::NoError) {
            fail(progressText(Failed, QString()) + QStringLiteral(":\r") + reply->errorString() + kTryLater);
            return;
        }
    }
    // Status 0 means no HTTP status was received, so the error check below handles it; a 404 with
    // a reason phrase reads "HTTP error 404 (Not Found)".
    if (status != 0 && (status < 200 || status > 299)) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        fail(QStringLiteral("The update server answered with HTTP error %1%2.")
                 .arg(status)
                 .arg(reason.isEmpty() ? QString() : QString(QStringLiteral(" (") + reason + u')'))
            + kTryLater);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        fail(progressText(Failed, QString()) + QStringLiteral(":\r") + reply->errorString() + kTryLater);
        return;
    }
    // Collects any bytes that readyRead had not yet delivered, then checks the size one last time.
    m_body += reply->readAll();
    if (m_body.size() > MaxBodyBytes) {
        fail(QStringLiteral("The update file is larger than 64 KiB and was not read.") + kTryLater);
        return;
    }
    const QByteArray body = m_body;
    // Stops the timer and releases the reply before Complete and finished, so running() is false
    // when listeners hear the outcome.
    cancel();
    report(Complete);
    end(keepCopy(body));
}

void UpdateChecker::fail(const QString& message)
{
    // Same order as a success: the reply is released before Failed is reported and finished is
    // emitted, so a listener can start a new check.
    cancel();
    report(Failed);
    UpdateOutcome outcome;
    outcome.kind = UpdateOutcome::Kind::FetchFailed;
    outcome.message = message;
    end(outcome);
}

void UpdateChecker::end(const UpdateOutcome& outcome)
{
    // Clears the body so the answer is not held in memory after the check ends.
    m_body.clear();
    Q_EMIT finished(outcome);
}

// Brings the body to CR LF line ends and judges it before anything is written. Only a copy that
// passes is written through QSaveFile. It is then read back and judged again, so the outcome
// describes what "update.txt" actually holds.
UpdateOutcome UpdateChecker::keepCopy(const QByteArray& body)
{
    auto failed = [this](const QString& why) {
        UpdateOutcome outcome;
        outcome.kind = UpdateOutcome::Kind::FetchFailed;
        outcome.message = QStringLiteral("The local copy of the update file could not be written:\r")
            + copyPath() + u'\r' + why;
        return outcome;
    };

    // Only an update file replaces the copy, and it does so whole or not at all.
    const QString copy = UpdateFile::localCopy(QString::fromUtf8(body));
    UpdateOutcome judged = UpdateOutcome::judge(copy, Version::own());
    // NoVersion, MostCurrent and Newer answers are all written; only Trashed and BadVersion keep
    // the old copy.
    if (judged.kind == UpdateOutcome::Kind::Trashed || judged.kind == UpdateOutcome::Kind::BadVersion) {
        judged.message += QStringLiteral("\r\rThe answer of the update server is not an update file");
        if (judged.kind == UpdateOutcome::Kind::Trashed)
            judged.message += QStringLiteral(" (its first line is not \"%1\")").arg(UpdateFile::marker());
        judged.message += QStringLiteral("; the local copy %1 was left as it was.").arg(copyPath());
        return judged;
    }
    // The result of mkpath is not checked; a folder that cannot be made shows up as the open error
    // below.
    QDir().mkpath(m_dataFolder);
    QSaveFile out(copyPath());
    if (!out.open(QIODevice::WriteOnly))
        return failed(out.errorString());
    const QByteArray bytes = copy.toUtf8();
    // A short write or a failed commit leaves the earlier "update.txt" untouched, because
    // QSaveFile replaces the file only on a successful commit.
    if (out.write(bytes) != bytes.size() || !out.commit())
        return failed(out.errorString());

    QFile in(copyPath());
    if (!in.open(QIODevice::ReadOnly))
        return failed(in.errorString());
    return UpdateOutcome::judge(QString::fromUtf8(in.readAll()), Version::own());
}
