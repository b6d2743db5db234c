// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/widgets/SuggestionDialog.h"

#include "rules/widgets/SuggestionModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

// All children are parented to the dialog and are freed with it. The model keeps a reference to
// list, so edits go straight into the caller's rows.
SuggestionDialog::SuggestionDialog(SuggestionList& list, QWidget* parent)
    : QDialog(parent)
    , m_label(new QLabel(this))
    , m_view(new QTreeView(this))
    , m_model(new SuggestionModel(list, this))
    , m_proceed(new QPushButton(QStringLiteral("Proceed"), this))
{
    setObjectName(QStringLiteral("frmSuggest"));
    setWindowTitle(QStringLiteral("Pre-Serialization Auto Suggestion"));

    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setText(
        QStringLiteral("These are the suggestion of filename prefizes, which have been automatically "
                       "suggested by Tamecase, based on individual folder contents.\n"
                       "You may double click on any suggestion and manually alter it too."));
    m_label->setWordWrap(true);
    m_label->setBuddy(m_view);
    m_view->setAccessibleName(windowTitle());

    m_view->setObjectName(QStringLiteral("lstSuggest"));
    m_view->setModel(m_model);
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setAllColumnsShowFocus(true);
    // Only the Suggestion column opens an editor on a double click or the platform's edit key,
    // because the model's flags make no other column editable.
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Directory takes what the Suggestion column leaves of the list's width.
    m_view->header()->setStretchLastSection(true);
    m_view->header()->setSectionsMovable(false);
    // This is set after setModel, because the header's sections exist only once the model has
    // given its column count.
    m_view->setColumnWidth(SuggestionModel::SuggestionColumn, 160);

    m_proceed->setObjectName(QStringLiteral("cmdProceed"));
    // As the default button, Proceed is pressed by Enter whenever no cell edit is open.
    m_proceed->setDefault(true);
    // Proceed accepts, while Esc and the close button reject. Both end exec(), and ask() ignores
    // which one it was.
    connect(m_proceed, &QPushButton::clicked, this, &QDialog::accept);

    // The style's own margins and spacing around the label, the list and the button.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    // The stretch factor of 1 gives the list all extra height when the dialog is resized.
    layout->addWidget(m_view, 1);
    layout->addWidget(m_proceed, 0, Qt::AlignHCenter);

    setMinimumSize(320, 200);
    resize(560, 320);
}

void SuggestionDialog::ask(SuggestionList& list, QWidget* parent)
{
    SuggestionDialog dialog(list, parent);
    // The result of exec() is not read. The rows already hold every edit that setData committed.
    dialog.exec();
}
