#pragma once

#include <QString>

// What a job window shows while the job's logic runs. The logic (gathering, the job driver,
// the pipeline) talks to the window only through this, so that it runs and is tested without
// one. Implementations must keep per-row calls cheap: the progress calls come once per row and
// a window repaints at most a few times a second, never redrawing the list per row.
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
