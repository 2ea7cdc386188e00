/*
 * Answers the caller ID's telephony calls from plain members, without a telephony service. A test
 * fills lines, callInfo and the results first, lets the code under test initialise, negotiate and
 * open, and then reads calls and initVersions to see what was asked and in which order. The
 * handles are fixed, 50 for a line and 60 for a call, so one line and one call can be told apart
 * at a time.
 */
#pragma once
// A telephony service with the lines a test describes: their names, versions and media modes,
// the call-information record it hands out, and the calls made on it.
#include "callerid/tapi.h"

#include <QStringList>

using CallerId::LineCallInfo;
using CallerId::LineDevCaps;
namespace Line = CallerId::Line;
namespace LineErr = CallerId::LineErr;

class FakeTapi : public CallerId::TapiLibrary {
public:
    struct LineDef {
        QByteArray name;
        bool negotiates = true;
        qint32 bearer = Line::BEARERMODE_VOICE, media = Line::MEDIAMODE_INTERACTIVEVOICE;
        bool voiceOpens = true;
    };
    QList<LineDef> lines;
    qint32 initResult = 0;
    int refusedInits = 0;       // initialisations refused before the first that succeeds
    QList<qint32> initVersions; // HiAPI of each Initialize
    LineCallInfo callInfo;
    QStringList calls;
    qint32 nextRequest = 100;
    quintptr openedInstance = 0;

    qint32 Initialize(const QString &, qint32 &v, quintptr &usage, qint32 &n) override
    {
        // Recorded before the refusal, so refused tries are listed too. With refusedInits 2 the
        // first two calls fail and the third returns initResult.
        initVersions << v;
        usage = 1;
        n = qint32(lines.size());
        if (refusedInits > 0) {
            --refusedInits;
            return qint32(0x8000000Cu); // incompatible version
        }
        return initResult;
    }
    qint32 NegotiateAPIVersion(quintptr, qint32 line, qint32, qint32 high, qint32 &version,
                               std::array<qint32, 4> &ext) override
    {
        if (!lines[line].negotiates)
            return qint32(0x8000000Cu);
        version = high;
        // The first number is the line's index, so the extension ID tells which line was
        // negotiated.
        ext = {line, 2, 3, 4};
        return 0;
    }
    qint32 GetDevCaps(quintptr, qint32 line, qint32, LineDevCaps &caps) override
    {
        caps.LineName = lines[line].name;
        caps.BearerModes = lines[line].bearer;
        caps.MediaModes = lines[line].media;
        return 0;
    }
    qint32 Open(quintptr, qint32 line, quintptr &h, qint32, quintptr instance, qint32, qint32 media) override
    {
        calls << QStringLiteral("open %1 %2").arg(line).arg(media);
        // Refuses just the automated voice mode. The attempt is already in calls and h is
        // untouched, and a second Open with another media mode succeeds.
        if (media == Line::MEDIAMODE_AUTOMATEDVOICE && !lines[line].voiceOpens)
            return qint32(0x8000002Fu);
        h = 50;
        openedInstance = instance;
        return 0;
    }
    qint32 SetStatusMessages(quintptr, qint32, qint32) override { return 0; }
    qint32 MakeCall(quintptr, quintptr &hCall, const QString &) override
    {
        hCall = 60;
        // A positive result is the number of a request still under way, as in TAPI, not an error.
        // MakeCall and Drop draw from the same counter, 100, 101 and so on.
        return nextRequest++;
    }
    qint32 Drop(quintptr h) override
    {
        calls << QStringLiteral("drop %1").arg(h);
        return nextRequest++;
    }
    qint32 DeallocateCall(quintptr h) override
    {
        calls << QStringLiteral("deallocate %1").arg(h);
        return 0;
    }
    qint32 Close(quintptr) override
    {
        calls << QStringLiteral("close");
        return 0;
    }
    qint32 Shutdown(quintptr) override { return 0; }
    qint32 GetCallInfo(quintptr, LineCallInfo &info) override
    {
        info = callInfo;
        return 0;
    }
    qint32 ConfigDialog(qint32, const QString &) override { return LineErr::OperationUnavail; }
    qint32 GetIcon(qint32, QImage &) override { return LineErr::OperationUnavail; }
};
