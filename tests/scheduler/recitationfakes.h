#pragma once
// Fakes of the recitation's neighbours: its settings and flags in plain values, a verse database
// in memory, and a player in which a sound started during another stops and replaces it.
#include "fixture.h"

#include "scheduler/recitation.h"

struct FakeRecitationHost : RecitationHost {
    QString Azkar = "0", Remind = "10", Baloon = "0";
    bool Quran = false;
    QStringList List;
    int selected = -1;
    bool Random = false, OptionChanged = false, Stopped = false, Ready = true, Updates = false;
    int readQuranOff = 0;

    QString txtAzkar() const override { return Azkar; }
    QString txtRemind() const override { return Remind; }
    QString txtBaloon() const override { return Baloon; }
    bool chkQuran() const override { return Quran; }
    QStringList QuranList() const override { return List; }
    void selectQuranListItem(int i) override { selected = i; }
    bool ReadQuranRandom() const override { return Random; }
    bool takeQuranOptionChanged() override { return std::exchange(OptionChanged, false); }
    void switchReadQuranOff() override
    {
        ++readQuranOff;
        if (Random)
            OptionChanged = true; // the settings box's own reaction
        Random = false;
    }
    bool PlayStopped() const override { return Stopped; }
    void setPlayStopped(bool on) override { Stopped = on; }
    bool ProgramReady() const override { return Ready; }
    bool UpdatesWindowOpen() const override { return Updates; }
};

struct FakeVerses : VerseAudio {
    bool open = true;
    std::function<int(int)> counts = [](int) { return 7; };
    std::function<QByteArray(int, int)> audio = [](int, int) { return QByteArray("ID3"); };
    QList<std::pair<int, int>> asked;
    bool recorded = true; // some verse has a recording
    bool isOpen() const override { return open; }
    int verseCount(int sura) const override { return counts(sura); }
    bool hasRecordings() override { return recorded; }
    QByteArray recording(int sura, int verse) override
    {
        asked.append({sura, verse});
        return audio(sura, verse);
    }
};

// Every Play waits its length in virtual time unless a later Play or a stop replaces it.
struct ReplacingSound : SchedulerSound {
    QList<PlayRecord> plays;
    QMap<QString, int> lengthMs; // by file name; default 60 s
    int generation = 0;
    bool busy = false, quran = false;
    bool flags[2] = {false, false};
    std::function<void(const QString &name)> onPlay; // at the start of each sound

    void Play(const QString &file, const QString &, const QString &, float) override
    {
        const QString name = QFileInfo(file).fileName();
        plays.append({Platform::clock().now(), name});
        if (onPlay)
            onPlay(name);
        const int mine = ++generation;
        busy = true;
        flags[0] = true;
        Platform::TimerHub::instance().waitUntil([this, mine] { return generation != mine; },
                                                 lengthMs.value(name, 60000));
        if (generation == mine) {
            busy = false;
            flags[0] = false;
        }
    }
    void mpStop() override { StopMP3(); }
    void StopMP3() override
    {
        ++generation;
        busy = false;
        flags[0] = false;
    }
    bool PlayerBusy() const override { return busy; }
    bool PlayingFlags(int i) const override { return flags[i]; }
    bool QuranPlaying() const override { return quran; }
    void setQuranPlaying(bool on) override { quran = on; }
    bool playStopped = false;
    void setPlayStopped(bool on) override { playStopped = on; }

    QList<PlayRecord> of(const QString &name) const
    {
        QList<PlayRecord> out;
        for (const PlayRecord &p : plays)
            if (p.file == name)
                out << p;
        return out;
    }
};
