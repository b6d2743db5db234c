#include "rules/widgets/frmSuggest.h"

#include "rules/widgets/SuggestionModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

// The dialog's list: tells whether an edit is open and hands its text to the model on demand.
class SuggestionView : public QTreeView {
public:
    using QTreeView::QTreeView;

    bool isEditing() const { return state() == EditingState; }

    void commitOpenEditors()
    {
        for (int row = 0; row < model()->rowCount(); ++row) {
            if (QWidget* editor = indexWidget(model()->index(row, SuggestionModel::SuggestionColumn))) {
                commitData(editor);
                closeEditor(editor, QAbstractItemDelegate::NoHint);
            }
        }
    }
};

frmSuggest::frmSuggest(SuggestionList& list, QWidget* parent)
    : QDialog(parent)
    , m_label(new QLabel(this))
    , m_view(new SuggestionView(this))
    , m_model(new SuggestionModel(list, this))
    , m_proceed(new QPushButton(QStringLiteral("Proceed"), this))
{
    setWindowTitle(QStringLiteral("Pre-Serialization Auto Suggestion"));

    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setText(QStringLiteral("These are the suggestion of filename prefizes, which have been automatically "
                                    "suggested by Tamecase, based on individual folder contents.\n"
                                    "You may double click on any suggestion and manually alter it too."));
    m_label->setWordWrap(true);

    m_view->setObjectName(QStringLiteral("lstSuggest"));
    m_view->setModel(m_model);
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setAllColumnsShowFocus(true);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Directory takes what the Suggestion column leaves of the list's width.
    m_view->header()->setStretchLastSection(true);
    m_view->header()->setSectionsMovable(false);
    m_view->setColumnWidth(SuggestionModel::SuggestionColumn, 160);

    m_proceed->setObjectName(QStringLiteral("cmdProceed"));
    m_proceed->setDefault(true);
    connect(m_proceed, &QPushButton::clicked, this, &QDialog::accept);

    // Distances of the design in twips (15 to a pixel): 50 left, 40 above the label, 50
    // between the parts, 30 below the button; label and list reach the right edge.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 0, 2);
    layout->setSpacing(3);
    layout->addWidget(m_label);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_proceed, 0, Qt::AlignHCenter);

    setMinimumSize(320, 200);
    resize(560, 320);
}

void frmSuggest::ask(SuggestionList& list, QWidget* parent)
{
    frmSuggest dialog(list, parent);
    dialog.exec();
}

void frmSuggest::done(int result)
{
    m_view->commitOpenEditors();
    QDialog::done(result);
}

void frmSuggest::keyPressEvent(QKeyEvent* event)
{
    // An open editor lets Enter through after taking it as the end of the edit.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_view->isEditing()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
