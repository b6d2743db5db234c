// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <utility>
#include <vector>

// One option of the Options record: a value plus the reactions that run when it changes.
//
// set() stores the value and, when it actually differs from the old one, runs every reaction
// in the order they were added, exactly as a click on the option's control would. Reactions
// may set other fields. Reading: the field converts to its value, or call value() / ().
//
// A reaction added with an owner lasts as long as the owner: it goes when the owner is
// destroyed, so a window binds its controls without outliving checks of its own. The field
// must outlive such owners.
template <typename T> class OptionField {
public:
    using Reaction = std::function<void(const T&)>;

    OptionField() = default;
    explicit OptionField(T initial)
        : m_value(std::move(initial))
    {
    }
    OptionField(const OptionField&) = delete;
    OptionField& operator=(const OptionField&) = delete;

    const T& value() const { return m_value; }
    const T& operator()() const { return m_value; }
    operator const T&() const { return m_value; }

    void set(const T& value)
    {
        if (value == m_value)
            return;
        m_value = value;
        react();
    }

    // Runs the reactions with the current value, whether or not it changed.
    void react()
    {
        const T current = m_value;
        // By index and by copy: a reaction may add reactions or remove them.
        ++m_reacting;
        for (size_t i = 0; i < m_reactions.size(); ++i) {
            const Reaction r = m_reactions[i].reaction;
            if (r)
                r(current);
        }
        if (--m_reacting == 0)
            std::erase_if(m_reactions, [](const Entry& e) { return !e.reaction; });
    }

    // A reaction for the field's whole life.
    void onChange(Reaction reaction) { add(std::move(reaction)); }

    // A reaction that goes when owner is destroyed.
    void onChange(QObject* owner, Reaction reaction)
    {
        const int id = add(std::move(reaction));
        QObject::connect(owner, &QObject::destroyed, owner, [this, id] { remove(id); });
    }

private:
    struct Entry {
        int id;
        Reaction reaction;
    };

    int add(Reaction reaction)
    {
        m_reactions.push_back({ m_nextId, std::move(reaction) });
        return m_nextId++;
    }

    // While the reactions run, a removed one is only emptied; the run erases it at its end.
    void remove(int id)
    {
        for (Entry& e : m_reactions)
            if (e.id == id)
                e.reaction = nullptr;
        if (m_reacting == 0)
            std::erase_if(m_reactions, [](const Entry& e) { return !e.reaction; });
    }

    T m_value {};
    std::vector<Entry> m_reactions;
    int m_nextId = 0;
    int m_reacting = 0;
};
