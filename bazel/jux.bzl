"""Sources, compiler options and the parts shared by the project's Bazel targets."""

load("@rules_cc//cc:defs.bzl", "cc_library")

# The warnings of the CMake build (its jux_warnings target): designated
# initializers leave the other members at their defaults on purpose.
# `--define=jux_werror=on` makes them errors, as -DJUX_WERROR=ON does there.
JUX_COPTS = [
    "-std=c++20",
    "-Wall",
    "-Wextra",
    "-Wno-missing-field-initializers",
] + select({
    "//:werror": ["-Werror"],
    "//conditions:default": [],
}) + select({
    # Frames larger than a page touch every page as they grow, so a thread
    # that runs out of stack meets its guard page (Windows probes anyway).
    "@platforms//os:windows": [],
    "//conditions:default": ["-fstack-clash-protection"],
})

# The system libraries that the platform layer calls.
JUX_LINKOPTS = select({
    "@platforms//os:windows": ["-lshell32"],
    "//conditions:default": ["-pthread", "-ldl"],
})

# The stand-in tool exports its functions so that stack traces can name
# them; the suite names them from its own symbol table and exports nothing.
JUX_EXPORTS = select({
    "@platforms//os:windows": [],
    "//conditions:default": ["-rdynamic"],
})

def jux_sources(dirs, exclude = []):
    """The C++ sources of dirs for the platform built for.

    Files named *_posix.cpp are POSIX code, *_windows.cpp Windows code.
    """
    posix = [d + "/*_posix.cpp" for d in dirs]
    windows = [d + "/*_windows.cpp" for d in dirs]
    shared = native.glob([d + "/*.cpp" for d in dirs], exclude = posix + windows + exclude, allow_empty = True)
    return shared + select({
        "@platforms//os:windows": native.glob(windows, allow_empty = True),
        "//conditions:default": native.glob(posix, allow_empty = True),
    })

def jux_headers(dirs):
    return native.glob([d + "/*.hpp" for d in dirs], allow_empty = True)

def jux_part(name, folder, deps = [], **kwargs):
    """A part of the layered code: the files of `folder`, its detail/ private.

    The headers at the top of the folder are the part's own public ones; those
    of folder/detail/ are sources, which only the part itself may include.
    `deps` are the parts that its files include.
    """
    cc_library(
        name = name,
        srcs = jux_sources([folder, folder + "/detail"]) + jux_headers([folder + "/detail"]),
        hdrs = jux_headers([folder]),
        copts = JUX_COPTS,
        deps = deps,
        **kwargs
    )
