#pragma once

#include <functional>
#include <utility>
#include <vector>

// One option of the Options record: a value plus the reactions that run when it changes.
//
// set() stores the value and, when it actually differs from the old one, runs every reaction
// in the order they were added, exactly as a click on the option's control would. Reactions
// may set other fields. Reading: the field converts to its value, or call value() / ().
template <typename T>
class OptionField {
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
        for (const Reaction& r : m_reactions)
            r(current);
    }

    void onChange(Reaction reaction) { m_reactions.push_back(std::move(reaction)); }

private:
    T m_value {};
    std::vector<Reaction> m_reactions;
};
