// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <chrono>
#include <vector>

// What a job window shows while the job's logic runs. The logic (gathering, the job driver,
// the pipeline) talks to the window only through this, so that it runs and is tested without
// one. The logic tells of its rows paced by time (ViewPacer), not row by row; a window
// repaints at most a few times a second and never redraws the list per row.
class JobView {
public:
    virtual ~JobView() = default;

    virtual void doing(const QString& text) = 0; // status panel 1; "" clears it
    virtual void setResultText(const QString& text) = 0; // status panel 2
    virtual void setProgressMaximum(int maximum) = 0; // minimum is always 0
    virtual void setProgress(int value) = 0;

    // The list is hidden while many rows are added, removed or updated, and shown once at
    // the end: the view learns of all row changes in endListUpdate(). Pairs may nest; the view
    // acts on the outermost pair only.
    virtual void beginListUpdate() = 0;
    virtual void endListUpdate() = 0;

    // The rows are about to change places, none added or removed; then they have: row k is the
    // row that stood at from[k]. A window keeps the selection, the current row and what it
    // shows of the list with the rows, and copies the rows' selected flags into its selection.
    virtual void beginRowMove() { }
    virtual void endRowMove(const std::vector<int>& from) { (void)from; }
};

// A view that shows nothing (the command line, tests of the logic).
class NullJobView : public JobView {
public:
    void doing(const QString&) override { }
    void setResultText(const QString&) override { }
    void setProgressMaximum(int) override { }
    void setProgress(int) override { }
    void beginListUpdate() override { }
    void endListUpdate() override { }
};

// Paces what a pass over many rows tells its view: due() is true at its first call and then
// again once kInterval has passed since it last was, so that a view hears of a pass a few
// dozen times a second however many rows it has, and no text is made for rows it never shows.
class ViewPacer {
public:
    static constexpr std::chrono::milliseconds kInterval { 40 };

    bool due()
    {
        // The clock is read every few calls only: a row takes microseconds, a reading is not free.
        if (m_started && ++m_calls % kCallsPerReading != 0)
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (m_started && now - m_last < kInterval)
            return false;
        m_started = true;
        m_last = now;
        return true;
    }

private:
    static constexpr unsigned kCallsPerReading = 16;
    bool m_started = false;
    unsigned m_calls = 0;
    std::chrono::steady_clock::time_point m_last;
};
