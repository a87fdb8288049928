// Start of the generated declarations. The tree mapping of xsdcxx 4.0 declares the virtual
// functions it overrides (_clone, the enumerations' conversions) without `override`; that
// warning is off for generated code only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsuggest-override"
