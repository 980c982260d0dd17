# The product's name and version, as the program's version block and the application read them.
set(TAVRANE_VERSION 1.2.4.124)
set(TAVRANE_VERSION_TEXT "1.2.4+124")
set(TAVRANE_COMPANY "com.kovra")
set(TAVRANE_PRODUCT "Tavrane")
