#pragma once
// An icon made only when it is first used: drawn, measured or asked for its
// sizes. Until then it costs an object; from then on every request goes to
// the real icon, so it draws exactly what that icon draws. Copies share the
// one real icon, made once.

#include <QIcon>
#include <functional>

QIcon IconoDiferido(std::function<QIcon()> crear);
